#pragma once
// The native SDK conversation, game side. SDKSupervisor is the persistent
// base with its set-up steps; SDKSupervisorDemo is the game's supervisor (ad
// requests, ad messages, consent, lifecycle); AndroidSDKMsgHandler makes the
// calls out and routes the SDK's JSON messages to their receivers. All of it
// goes through eng::NativeBridge, so the native side can be swapped freely.

#include "engine/platform/NativeBridge.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/framework/Callback.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace CommonWorkFlow::SDKManager {

using JsonCallback = Callback<const nlohmann::json&>;

class SDKSupervisor : public eng::Component {
public:
    // Runs the set-up steps in order.
    void Awake() override;

protected:
    // Marks the object to survive scene changes.
    virtual void init();
    virtual void DeployPlatform() {}
    virtual void DeployStatistical() {}
    virtual void DeployUsefullFunc() {}
};

class AndroidSDKMsgHandler : public eng::Component {
public:
    // Calls Funcname on the SDK's entry object, fetched afresh through "aa"
    // with the current activity; the answer, "" when there is nobody to ask.
    std::string InvokeSDKFunc(const std::string& Funcname,
                              const std::vector<std::string>& args = {});
    std::string DeployFunc(const std::string& Funcname, const std::vector<std::string>& args = {});
    // Calls the method, then registers cb as the receiver for Funcname.
    std::string DeployFunc(const std::string& Funcname, JsonCallback cb,
                           const std::vector<std::string>& args = {});
    // false when refused (the name is taken, or cb is empty); logged.
    bool DeployReceiveFunc(const std::string& Funcname, JsonCallback cb);
    // Every message of the SDK comes in here, on the main thread.
    void ReceiveMessage(const std::string& json);

    std::map<std::string, JsonCallback> funcCollection;
    // The host handle the entry class is given; the bridge resolves it.
    std::string currentActivity = "currentActivity";
};

class SDKSupervisorDemo : public SDKSupervisor {
public:
    static SDKSupervisorDemo* getInst() { return _ins; }

    // A world torn down whole destroys its components without OnDestroy.
    ~SDKSupervisorDemo() override;

    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

    // adType: 0 banner, 1 interstitial, 2 rewarded video.
    void ShowADS(int adType, int adPlace, Callback<> isfinish);
    void receivedAdMsg(const nlohmann::json& msg);
    void sdkLogicInit();
    void Privacy();
    void GADesignEvent(const std::string& name);
    void GADesignEvent(const std::string& name, float value);

    bool ADSPlaying() const { return m_ADSPlaying; }
    bool HasBanner() const { return m_HasBanner; }
    bool HasScreenADS() const { return m_HasScreenADS; }
    bool HasVideoADS() const { return m_HasVideoADS; }
    int AdPlace() const { return m_AdPlace; }
    AndroidSDKMsgHandler* handler() const { return m_handler.get(); }

    bool m_ADSPlaying = false;
    bool m_HasBanner = false;
    bool m_HasScreenADS = false;
    bool m_HasVideoADS = false;
    int m_AdPlace = 0;
    bool useQnSDK = false;
    int ScreenASDShowCD = 30;
    bool CanScreenASDShow = true;
    Callback<> _isfinish;
    bool isInitSDK = false;
    // Host handles: the engine's host class, the running activity and the
    // SDK's entry object ("" until sdkLogicInit fetched it).
    std::string player = "player";
    std::string currentActivity = "currentActivity";
    std::string sdkLogic;
    static inline Callback<> _advertisementCallback;
    std::vector<std::string> info;

    // The logic frames after a close or a reward before ADSPlaying clears.
    static constexpr int kPlayingClearFrames = 60;

protected:
    void init() override;
    void DeployPlatform() override;

private:
    void clearPlayingLater();
    void detach();

    static inline SDKSupervisorDemo* _ins = nullptr;
    eng::Handle<AndroidSDKMsgHandler> m_handler;
    // The desktop host, when no other native side was installed first.
    std::unique_ptr<eng::NativeBridge> m_ownBridge;
    // A video request whose reward has not been paid yet: the kept callback
    // runs at most once per request, whatever the SDK sends.
    bool m_rewardOpen = false;
    int m_clearPlayingIn = 0;
};

} // namespace CommonWorkFlow::SDKManager

using CommonWorkFlow::SDKManager::SDKSupervisorDemo;
