/*
 * Publishes the application's root object as a global instance, keeps it across scene loads and
 * advances its own scheduler by one step per update.
 */
#include "game/core/GameController.h"

#include "engine/app/Application.h"
#include "engine/platform/Device.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/framework/TimeHelper.h"

GameController::~GameController() {
    // Clears the pointer only when it is this object's, so another instance stays registered.
    if (_instance == this) _instance = nullptr;
}

void GameController::Awake() {
    // The application root lives for the whole run, like the managers.
    if (auto* w = eng::World::current()) w->DontDestroyOnLoad(gameObject());
    _instance = this;
    _webRequestMonitor = GetComponent<CommonWorkFlow::WebRequestMonitor>();
    eng::Application::setTargetFrameRate(CommonWorkFlow::TimeHelper::GameIndex);
    eng::Application::setVSyncCount(0);
}

void GameController::Update() {
    // The scheduler gets the index before it goes up, so the first pass gets 0.
    mLogicScheduler.OnLoginLoop(mLogicLoopIndex);
    ++mLogicLoopIndex;
}

void GameController::initGameCtrl() { pm = CommonWorkFlow::UIBase::PanelManager::instance(); }

bool GameController::NotNetWork() { return !eng::Device::internetReachable(); }
