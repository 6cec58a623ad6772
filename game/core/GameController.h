#pragma once
// The application root: sets the frame rate and keeps a logic counter and
// scheduler of its own (nothing is scheduled there; the game's live on the
// game state).

#include "engine/scene/Component.h"
#include "game/core/LogicScheduler.h"
#include "game/framework/WebRequestMonitor.h"
#include "game/framework/WindowStack.h"

class GameController : public eng::Component {
public:
    ~GameController() override;
    static GameController* getInstance() { return _instance; }

    void Awake() override;
    void Start() override { initGameCtrl(); }
    void Update() override;
    // Makes the framework's window canvas and keeps its manager.
    void initGameCtrl();

    int logicLoopIndex() const { return mLogicLoopIndex; }
    // True when the device reports no internet reachability.
    static bool NotNetWork();

    CommonWorkFlow::LogicScheduler mLogicScheduler;
    // The network-time service on the same object, when the scene gives one.
    CommonWorkFlow::WebRequestMonitor* _webRequestMonitor = nullptr;
    CommonWorkFlow::UIBase::PanelManager* pm = nullptr;
    int mLogicLoopIndex = 0;
    bool m_EditTest = false;

private:
    static inline GameController* _instance = nullptr;
};
