/*
 * Carries ad requests from the game to the native SDK and brings the SDK's JSON messages back.
 * Awake sets up the message handler, then the native bridge and the shared supervisor pointer.
 * From then on Update drains the bridge into ReceiveMessage, which picks a receiver by the
 * message's "function" member, so ad messages reach receivedAdMsg. ShowADS and receivedAdMsg share
 * the state of one rewarded video: the first arms it, the second pays or drops it and starts the
 * countdown that Update runs down.
 */
#include "game/platform/SDKSupervisor.h"

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/platform/AnalyticsLog.h"
#include "game/platform/DesktopHost.h"

#include <limits>

namespace CommonWorkFlow::SDKManager {

namespace {
using Target = eng::NativeBridge::Target;

// Messages are quoted in the log, but a broken SDK may send anything.
std::string shortened(const std::string& text) {
    constexpr std::size_t kMax = 300;
    return text.size() <= kMax ? text : text.substr(0, kMax) + "...";
}

// A member that is missing reads as 0; one that is not a whole number is
// reported and reads as 0 too, so it can never pass for a reward.
int member(const nlohmann::json& msg, const char* key) {
    const auto it = msg.find(key);
    if (it == msg.end() || it->is_null()) return 0;
    if (it->is_number_integer()) {
        const auto v = it->get<long long>();
        // Clamped because a plain cast could change the meaning: 4294967296 would become 0 and
        // look like a missing member, while here it reads as 2147483647.
        if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
        if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
        return static_cast<int>(v);
    }
    if (it->is_number_unsigned()) return std::numeric_limits<int>::max();
    eng::log::warn(std::string("SDK message member \"") + key + "\" is not a whole number (" +
                   shortened(it->dump()) + "); read as 0");
    return 0;
}
} // namespace

// ---- SDKSupervisor -----------------------------------------------------------

void SDKSupervisor::Awake() {
    // The steps are virtual, so a subclass's versions run here. In SDKSupervisorDemo, init has to
    // come first: it creates the handler before DeployPlatform publishes the supervisor through
    // getInst.
    init();
    DeployPlatform();
    DeployStatistical();
    DeployUsefullFunc();
}

void SDKSupervisor::init() {
    if (auto* w = eng::World::current()) w->DontDestroyOnLoad(gameObject());
}

// ---- AndroidSDKMsgHandler ----------------------------------------------------

std::string AndroidSDKMsgHandler::InvokeSDKFunc(const std::string& Funcname,
                                                const std::vector<std::string>& args) {
    eng::NativeBridge* bridge = eng::NativeBridge::current();
    if (!bridge) {
        // An empty result can thus mean a failed call as well as a method that answered with an
        // empty string; the log tells them apart.
        eng::log::error("SDK call " + Funcname + ": no native side is attached");
        return {};
    }
    // The returned handle is tested but not passed on; the call below addresses the entry object
    // through Target::SdkObject.
    const std::string entry = bridge->call(Target::SdkClass, "aa", {currentActivity});
    if (entry.empty()) {
        eng::log::error("SDK call " + Funcname + ": the SDK gave no entry object");
        return {};
    }
    return bridge->call(Target::SdkObject, Funcname, args);
}

std::string AndroidSDKMsgHandler::DeployFunc(const std::string& Funcname,
                                             const std::vector<std::string>& args) {
    return InvokeSDKFunc(Funcname, args);
}

std::string AndroidSDKMsgHandler::DeployFunc(const std::string& Funcname, JsonCallback cb,
                                             const std::vector<std::string>& args) {
    // The call goes out even when the registration after it is refused, and the caller sees that
    // refusal only in the log.
    std::string answer = InvokeSDKFunc(Funcname, args);
    DeployReceiveFunc(Funcname, std::move(cb));
    return answer;
}

bool AndroidSDKMsgHandler::DeployReceiveFunc(const std::string& Funcname, JsonCallback cb) {
    // The first receiver of a name wins: a second registration leaves it in place and returns
    // false.
    if (funcCollection.count(Funcname)) {
        eng::log::error("-------------------  " + Funcname +
                        "  配置方法已存在 -------------------");
        return false;
    }
    if (cb.empty()) {
        eng::log::error("-------------------  " + Funcname +
                        "  配置方法的回调不能为空 -------------------");
        return false;
    }
    funcCollection.emplace(Funcname, std::move(cb));
    return true;
}

void AndroidSDKMsgHandler::ReceiveMessage(const std::string& json) {
    // With exceptions turned off, the parser marks malformed text as discarded, so bad input ends
    // in a log line instead of an exception that would leave Update.
    const nlohmann::json msg = nlohmann::json::parse(json, nullptr, false);
    if (msg.is_discarded() || !msg.is_object()) {
        eng::log::error("SDK message is not a JSON object; ignored: " + shortened(json));
        return;
    }
    const auto fn = msg.find("function");
    if (fn == msg.end() || !fn->is_string()) {
        eng::log::error("SDK message names no function; ignored: " + shortened(json));
        return;
    }
    const std::string name = fn->get<std::string>();
    const auto it = funcCollection.find(name);
    if (it == funcCollection.end()) {
        eng::log::error("SDK message " + shortened(json) + " is for the function " + name +
                        ", which is not registered (" + std::to_string(funcCollection.size()) +
                        " receivers)");
        return;
    }
    // DeployReceiveFunc refuses empty callbacks, but funcCollection is public and can be filled
    // without it.
    if (it->second.empty()) {
        eng::log::error("-------------------  该方法的回调 丢失 -------------------");
        return;
    }
    // A copy: the receiver may register or drop receivers while it runs.
    const JsonCallback cb = it->second;
    cb.invoke(msg);
}

// ---- SDKSupervisorDemo -------------------------------------------------------

void SDKSupervisorDemo::init() {
    SDKSupervisor::init();
    // A handler already on the object is reused, together with the receivers it holds.
    auto* handler = gameObject().GetComponent<AndroidSDKMsgHandler>();
    if (!handler) handler = &gameObject().AddComponent<AndroidSDKMsgHandler>();
    m_handler = handler;
    handler->currentActivity = currentActivity;
    // The name must equal the "function" member of the SDK's ad messages, or ReceiveMessage
    // reports them as unregistered.
    handler->DeployReceiveFunc("receivedAdMsg",
                               JsonCallback(this, &SDKSupervisorDemo::receivedAdMsg));
}

void SDKSupervisorDemo::DeployPlatform() {
    // A build for a device installs its native side before the game starts;
    // anywhere else the desktop host answers.
    if (!eng::NativeBridge::current()) {
        m_ownBridge = std::make_unique<DesktopHost>(eng::Device::persistentDataPath() /
                                                    std::string(DesktopHost::kSettingsFile));
        // The bridge is registered as a raw pointer while m_ownBridge keeps ownership, so detach
        // must unregister it before freeing it.
        eng::NativeBridge::setCurrent(m_ownBridge.get());
    }
    useQnSDK = true;
    isInitSDK = true;
    _ins = this;
}

SDKSupervisorDemo::~SDKSupervisorDemo() {
    detach();
}

void SDKSupervisorDemo::OnDestroy() {
    // The overlay's skip button calls the host, which goes with this object.
    if (auto* desktop = dynamic_cast<DesktopHost*>(m_ownBridge.get())) desktop->closeOverlay();
    detach();
}

// Runs from OnDestroy and again from the destructor; the second pass finds nothing left to undo.
// The comparisons keep it from clearing a supervisor or bridge that has since taken this one's
// place.
void SDKSupervisorDemo::detach() {
    if (_ins == this) _ins = nullptr;
    if (m_ownBridge && eng::NativeBridge::current() == m_ownBridge.get())
        eng::NativeBridge::setCurrent(nullptr);
    m_ownBridge.reset();
}

void SDKSupervisorDemo::Update() {
    // Zero means no clear is pending. Messages are handled further down, so a countdown of 60 that
    // one of them starts is first reduced in the next Update and clears the flag in the sixtieth.
    if (m_clearPlayingIn > 0 && --m_clearPlayingIn == 0) m_ADSPlaying = false;
    eng::NativeBridge* bridge = eng::NativeBridge::current();
    if (!bridge) return;
    bridge->advanceFrame();
    AndroidSDKMsgHandler* handler = m_handler.get();
    for (const std::string& message : bridge->takeMessages()) {
        if (handler)
            handler->ReceiveMessage(message);
        else
            eng::log::error("SDK message without a handler; ignored: " + shortened(message));
    }
}

void SDKSupervisorDemo::OnApplicationPause(bool paused) {
    // sdkLogic serves as a gate here: until sdkLogicInit has fetched an entry object, pause and
    // focus changes are not forwarded.
    if (paused && !sdkLogic.empty()) {
        if (auto* h = m_handler.get()) h->InvokeSDKFunc("ii");
    }
}

void SDKSupervisorDemo::OnApplicationFocus(bool focused) {
    if (focused && !sdkLogic.empty()) {
        if (auto* h = m_handler.get()) h->InvokeSDKFunc("jj");
    }
}

void SDKSupervisorDemo::ShowADS(int adType, int adPlace, Callback<> isfinish) {
    // These requests finish at once without reaching the SDK. They return before _isfinish is
    // replaced, so a video still waiting for its reward keeps its callback.
    if (!isInitSDK || adType == 0 || adType == 1) {
        if (isfinish) isfinish.invoke();
        return;
    }
    m_AdPlace = adPlace;
    // One callback is kept at a time; a new request replaces that of an earlier video not yet
    // paid.
    _isfinish = std::move(isfinish);
    if (adType == 2) {
        m_ADSPlaying = true;
        // The video counts as used up until the SDK reports availability again with a message of
        // type 0.
        m_HasVideoADS = false;
        m_rewardOpen = true;
        // A clear still pending from the last video must not end this one.
        m_clearPlayingIn = 0;
    }
    const std::string arg =
        "{\"adType\":" + std::to_string(adType) + ",\"adPlace\":" + std::to_string(adPlace) + "}";
    if (auto* h = m_handler.get())
        h->InvokeSDKFunc("cc", {arg});
    else
        eng::log::error("ad request " + arg + ": no SDK message handler");
}

// Type 0 reports availability, 1 a reward and 2 a close. For a video the reward must arrive before
// the close, since the close ends the claim.
void SDKSupervisorDemo::receivedAdMsg(const nlohmann::json& msg) {
    const int msgType = member(msg, "msgType");
    const int adType = member(msg, "adType");
    switch (msgType) {
    case 0: {
        const bool has = member(msg, "hasAd") != 0;
        if (adType == 2)
            m_HasVideoADS = has;
        else if (adType == 1)
            m_HasScreenADS = has;
        else if (adType == 0)
            m_HasBanner = has;
        else
            eng::log::warn("ad availability for unknown ad type " + std::to_string(adType));
        break;
    }
    case 1: {
        if (member(msg, "reward") == 0) break;
        if (!m_rewardOpen) {
            // Nobody is waiting: a second reward for one video, a reward
            // after its close, or one for a video never asked for.
            eng::log::warn("ad reward with no video waiting for it; ignored: " +
                           shortened(msg.dump()));
            break;
        }
        // Closed before the callback runs, so a repeated reward message finds no open claim and
        // ends in the warning above.
        m_rewardOpen = false;
        if (_isfinish) {
            GADesignEvent("CountAllAds");
            _isfinish.invoke();
        }
        clearPlayingLater();
        break;
    }
    case 2:
        // Any other status leaves the playing flag and the open reward untouched.
        if (member(msg, "adPlayStatus") != 0) break;
        clearPlayingLater();
        if (adType == 2) {
            // A video closed without a reward gives up its claim, and its callback is not run.
            m_rewardOpen = false;
        } else if (adType == 1 && _isfinish) {
            _isfinish.invoke();
        }
        break;
    default:
        eng::log::warn("ad message of unknown type " + std::to_string(msgType) + "; ignored");
        break;
    }
}

void SDKSupervisorDemo::clearPlayingLater() {
    // Each call starts the count afresh: a close 10 frames after the reward clears the flag 70
    // frames after that reward.
    m_clearPlayingIn = kPlayingClearFrames;
}

void SDKSupervisorDemo::sdkLogicInit() {
    eng::NativeBridge* bridge = eng::NativeBridge::current();
    if (!bridge) {
        eng::log::error("the ad SDK cannot start: no native side is attached");
        return;
    }
    // A failed fetch leaves sdkLogic empty, which keeps pause and focus calls switched off;
    // calling again retries.
    sdkLogic = bridge->call(Target::SdkClass, "aa", {currentActivity});
    if (sdkLogic.empty()) eng::log::error("the ad SDK gave no entry object");
}

void SDKSupervisorDemo::Privacy() {
    if (auto* h = m_handler.get()) h->InvokeSDKFunc("showConsent");
}

void SDKSupervisorDemo::GADesignEvent(const std::string& name) {
    eng::log::error(name);
    AnalyticsLog::send(AnalyticsLog::kPrimary, "design", name);
}

void SDKSupervisorDemo::GADesignEvent(const std::string& name, float value) {
    AnalyticsLog::send(AnalyticsLog::kPrimary, "design", name, {{"value", value}});
}

} // namespace CommonWorkFlow::SDKManager
