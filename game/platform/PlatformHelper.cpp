/*
 * Stands behind the game's analytics and ad ports. Awake installs the component in both, Start
 * asks the host app for its switches and picks the ad provider, and OnDestroy takes the component
 * out again. Events are built into names here and go to AnalyticsLog, which drops them while
 * recording is not allowed. Ad requests go on to the SDK supervisor, but only under the provider
 * qn.
 */
#include "game/platform/PlatformHelper.h"

#include "engine/app/Application.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/platform/NativeBridge.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/GameMgr.h"
#include "game/platform/AnalyticsLog.h"
#include "game/platform/SDKSupervisor.h"
#include "game/save/ArchiveMgr.h"

#include <cctype>

namespace {
// The host app's answer to a question without arguments; "" when no native
// side is attached (then the game plays without videos or rebirth).
std::string askHost(const std::string& method) {
    eng::NativeBridge* bridge = eng::NativeBridge::current();
    if (!bridge) {
        eng::log::error("host app method " + method + ": no native side is attached");
        return {};
    }
    return bridge->call(eng::NativeBridge::Target::HostApp, method, {});
}

bool isHexKey(const std::string& key) {
    if (key.size() != 24) return false;
    // The unsigned type matters: std::isxdigit is undefined for negative values, which a plain
    // char can hold for bytes above 127.
    for (unsigned char c : key)
        if (!std::isxdigit(c)) return false;
    return true;
}

void design(const std::string& name) {
    AnalyticsLog::send(AnalyticsLog::kPrimary, "design", name);
}
} // namespace

void PlatformHelper::Deserialize(eng::FieldReader& f) {
    f.read("umeng_key", umeng_key);
    f.read("isSpecialVersion", isSpecialVersion);
}

void PlatformHelper::Awake() {
    if (auto* w = eng::World::current()) w->DontDestroyOnLoad(gameObject());
    instance = this;
    const ArchiveMgr* archive = ArchiveMgr::getInst();
    // Without an archive manager the player is reported as old.
    const bool isNew = archive && archive->isNewPlayer();
    AnalyticsLog::send(AnalyticsLog::kPrimary, "dimension", isNew ? "newPlayer" : "oldPlayer",
                       {{"index", 1}});
    AnalyticsLog::send(AnalyticsLog::kPrimary, "start", "primary");
    Ports::setAnalytics(this);
    Ports::setAds(this);
}

void PlatformHelper::Start() {
    eng::Application::setMultiTouchEnabled(false);
    eng::Application::setTargetFrameRate(60);
    // A malformed key is only warned about; the start event below goes out with it all the same.
    if (!isHexKey(umeng_key))
        eng::log::warn("PlatformHelper: umeng_key \"" + umeng_key +
                       "\" is not 24 hexadecimal characters");
    AnalyticsLog::send(AnalyticsLog::kSecond, "start", "second",
                       {{"appKey", umeng_key}, {"channel", "google"}});
    const std::string rebirth = askHost("switchRebirth");
    // Either spelling of yes counts. Every other answer, the empty one included, leaves rebirth
    // off.
    havaRebirth = rebirth == "true" || rebirth == "1";
    jhInit();
}

// Covers a component destroyed without OnDestroy being called first. When it was called, the
// second run changes nothing.
PlatformHelper::~PlatformHelper() {
    OnDestroy();
}

// Each place is emptied only while it still holds this component, so another one installed in the
// meantime keeps it.
void PlatformHelper::OnDestroy() {
    if (instance == this) instance = nullptr;
    if (&Ports::analytics() == this) Ports::setAnalytics(nullptr);
    if (&Ports::ads() == this) Ports::setAds(nullptr);
}

// Any answer but "qn", an empty one too, selects fyber, under which jhShow plays nothing. If the
// supervisor is missing the provider stays qn, and jhIsReady checks for the supervisor again at
// each call.
void PlatformHelper::jhInit() {
    if (askHost("switchAdsSdk") == "qn") {
        curAdsModel = AdsModel::qn;
        if (auto* sdk = SDKSupervisorDemo::getInst())
            sdk->sdkLogicInit();
        else
            eng::log::error("PlatformHelper: provider qn, but no SDK supervisor is up");
    } else {
        curAdsModel = AdsModel::fyber;
    }
}

// Type 2 asks for a video, 1 for a screen ad and 0 for a banner. A banner counts as ready under
// fyber without asking the supervisor; any other type is never ready.
bool PlatformHelper::jhIsReady(int type) {
    const SDKSupervisorDemo* sdk = SDKSupervisorDemo::getInst();
    // Without the qn provider jhShow plays nothing, so whatever the SDK
    // reports (its consent call wakes it too) no video may look ready.
    const bool qn = curAdsModel == AdsModel::qn && sdk;
    switch (type) {
    case 2:
        return qn && sdk->HasVideoADS();
    case 1:
        return qn && sdk->HasScreenADS();
    case 0:
        return curAdsModel == AdsModel::fyber || (sdk && sdk->HasBanner());
    default:
        return false;
    }
}

void PlatformHelper::jhShow(int type, CommonWorkFlow::Callback<> isFinish) {
    // The callback is copied before the early return and before the move below, which may leave
    // isFinish empty. Under a provider other than qn it is kept but not run here.
    jhAdsCallBack = isFinish;
    if (curAdsModel != AdsModel::qn) return;
    if (auto* sdk = SDKSupervisorDemo::getInst())
        sdk->ShowADS(type, 0, std::move(isFinish));
    else
        eng::log::error("PlatformHelper: an ad was asked for, but no SDK supervisor is up");
}

void PlatformHelper::showBanner(bool /*show*/) {}

// Only a plain "0" means outside the EU. The empty answer given when no native side is attached
// counts as inside.
bool PlatformHelper::isEU() {
    return askHost("isEU") != "0";
}

void PlatformHelper::GADesignEvent(const std::string& eventName) {
    design(eventName);
}

// The value becomes the last part of the name: "Shop" with 3 is sent as "Shop:3".
void PlatformHelper::GADesignEvent(const std::string& eventName, int v) {
    design(eventName + ":" + std::to_string(v));
}

// The state is the index into the suffixes, so their order must stay: type 2 with state 1 gives
// "RandomEvent2_IconClick". States outside 0 to 4 send nothing.
void PlatformHelper::GABuffEvent(gameEventType buffType, int state) {
    static constexpr const char* kSuffix[] = {"_IconAppear", "_IconClick", "_AdsClick",
                                              "_AdsShowed", "_CloseClick"};
    if (state < 0 || state > 4) return;
    design("RandomEvent" + std::to_string(static_cast<int>(buffType)) + kSuffix[state]);
}

// Reports only states 2 and 3 and silently ignores the others.
void PlatformHelper::GABuffDiamondEvent(gameEventType buffType, int state) {
    const std::string base = "RandomEvent" + std::to_string(static_cast<int>(buffType));
    if (state == 2)
        design(base + "_DiamondClick");
    else if (state == 3)
        design(base + "_DiamondBuy");
}

// The 0 is a fixed part of the name, not padding: paiId 3 gives "Reset03" and 12 gives "Reset012".
// State -1 is the click; other states are appended, as in "Reset03_Ads:1".
void PlatformHelper::GARebirthEvent(int paiId, int state) {
    const std::string base = "Reset0" + std::to_string(paiId);
    design(state == -1 ? base + "_Click" : base + "_Ads:" + std::to_string(state));
}

void PlatformHelper::AGEverydayLoginEvent(int day, int level, int engineLv) {
    const std::string d = "Day" + std::to_string(day);
    design(d + "Start_PlayerLevel:" + std::to_string(levelBand(level)));
    design(d + "Start_UnlockLine:" + std::to_string(lineBand(engineLv)));
}

void PlatformHelper::AGDragEvent() {
    const GameMgr* g = GameMgr::getInst();
    design("WhenKill_Drag_Num:" + std::to_string(countBand(g ? g->dragNum : 0)));
}

void PlatformHelper::AGLvUpEvent() {
    const GameMgr* g = GameMgr::getInst();
    design("WhenKill__LineLvUp_Num:" + std::to_string(countBand(g ? g->upEngineNum : 0)));
}

// The two counts are reported before they are set to zero, so a second call covers only what came
// after the first.
void PlatformHelper::applicationQuit() {
    AGDragEvent();
    AGLvUpEvent();
    if (GameMgr* g = GameMgr::getInst()) {
        g->dragNum = 0;
        g->upEngineNum = 0;
    }
    // The query may be unset, which counts as no offer waiting. The event's value is inverted: 0
    // while an offer waits, 1 otherwise.
    const bool waiting = isBuffOfferWaiting && isBuffOfferWaiting();
    design(std::string("WhenKill_IsBuff:") + (waiting ? "0" : "1"));
}

// Translates one state into each service's own word and sends both. An unknown state returns
// before either event, so the two services stay in step. Only a start carries userLevel.
void PlatformHelper::umengLevel(int state, int levelId) {
    const char* level = nullptr;
    const char* progression = nullptr;
    switch (state) {
    case 2:
        level = "start";
        progression = "Start";
        break;
    case 1:
        level = "finish";
        progression = "Complete";
        break;
    case 0:
        level = "fail";
        progression = "Fail";
        break;
    default:
        eng::log::warn("umengLevel: unknown state " + std::to_string(state));
        return;
    }
    const std::string name = "Level-" + std::to_string(levelId);
    nlohmann::json extra = {{"status", level}};
    if (state == 2) extra["userLevel"] = levelId;
    AnalyticsLog::send(AnalyticsLog::kSecond, "level", name, extra);
    AnalyticsLog::send(AnalyticsLog::kPrimary, "progression", name, {{"status", progression}});
}

void PlatformHelper::umengEventByName(const std::string& evtName) {
    AnalyticsLog::send(AnalyticsLog::kSecond, "named", evtName);
}

void PlatformHelper::faceBookEvent(const std::string& jsonStr, float /*iosStr*/) {
    // The host's event log is analytics too: held back as the rest.
    if (!AnalyticsLog::mayRecord()) return;
    // The desktop host passes this text back to AnalyticsLog::send, where it becomes a line of
    // kind "hostlog".
    if (eng::NativeBridge* bridge = eng::NativeBridge::current())
        bridge->call(eng::NativeBridge::Target::HostApp, "logEvent", {jsonStr});
    else
        eng::log::error("host app method logEvent: no native side is attached");
}

void PlatformHelper::loginDayEvent(int day, int level, int maxUnlockEngineID) {
    AGEverydayLoginEvent(day, level, maxUnlockEngineID);
}

void PlatformHelper::designEvent(const std::string& name) {
    GADesignEvent(name);
}

bool PlatformHelper::ADSPlaying() {
    const SDKSupervisorDemo* sdk = SDKSupervisorDemo::getInst();
    return sdk && sdk->ADSPlaying();
}

// Upper bounds belong to their band: 5 gives 1, 6 gives 2, 60 gives 4 and 61 gives 5. Zero and
// negative counts share band 0.
int PlatformHelper::countBand(int n) {
    if (n <= 0) return 0;
    if (n <= 5) return 1;
    if (n <= 10) return 2;
    if (n <= 30) return 3;
    if (n <= 60) return 4;
    return 5;
}

// Level 4 gives 0, levels 5 and 10 give 1, and 228 gives 7. From 229 on the level itself is
// returned, which cannot be mistaken for a band, as those end at 7.
int PlatformHelper::levelBand(int level) {
    if (level < 5) return 0;
    if (level <= 10) return 1;
    if (level <= 20) return 2;
    if (level <= 40) return 3;
    if (level <= 80) return 4;
    if (level <= 120) return 5;
    if (level <= 180) return 6;
    if (level <= 228) return 7;
    return level;
}

// Works like levelBand with its own bounds: 3 gives 0, 4 gives 1, 44 gives 6, and 45 is returned
// as it is.
int PlatformHelper::lineBand(int line) {
    if (line < 4) return 0;
    if (line <= 6) return 1;
    if (line <= 12) return 2;
    if (line <= 20) return 3;
    if (line <= 30) return 4;
    if (line <= 40) return 5;
    if (line <= 44) return 6;
    return line;
}
