#include "game/core/GameController.h"

#include "engine/app/Application.h"
#include "engine/platform/Device.h"
#include "game/framework/TimeHelper.h"

GameController::~GameController() {
    if (_instance == this) _instance = nullptr;
}

void GameController::Awake() {
    _instance = this;
    eng::Application::setTargetFrameRate(CommonWorkFlow::TimeHelper::GameIndex);
    eng::Application::setVSyncCount(0);
}

void GameController::Update() {
    mLogicScheduler.OnLoginLoop(mLogicLoopIndex);
    ++mLogicLoopIndex;
}

bool GameController::NotNetWork() { return !eng::Device::internetReachable(); }
