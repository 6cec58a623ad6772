#pragma once
// The one door through which the game asks for rewarded videos, sends
// analytics and asks the host app its few questions (EU, rebirth switch, ad
// provider). It hides the native SDK bridge and the two analytics services.
// While it is up it is also the game's analytics and ads port
// (game/base/Ports.h), so the layers below it report through it too.
//
// Every reward flow of the game follows one pattern: if jhIsReady(2), call
// jhShow(2, reward); otherwise show the video-waiting dialog, which polls and
// then plays or gives up.

#include "engine/scene/Component.h"
#include "game/base/GameTypes.h"
#include "game/base/Ports.h"
#include "game/framework/Callback.h"

#include <functional>
#include <string>

enum class AdsModel : int { qn = 0, fyber = 1 };

class PlatformHelper : public eng::Component, public AnalyticsPort, public AdsPort {
public:
    static PlatformHelper* getInst() { return instance; }

    // A world torn down whole destroys its components without OnDestroy.
    ~PlatformHelper() override;

    void Deserialize(eng::FieldReader& fields) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void jhInit();
    // type: 0 banner, 1 interstitial, 2 rewarded video.
    bool jhIsReady(int type);
    void jhShow(int type, CommonWorkFlow::Callback<> isFinish);
    void showBanner(bool show);
    bool isEU();

    void GADesignEvent(const std::string& eventName);
    void GADesignEvent(const std::string& eventName, int v);
    void GABuffEvent(gameEventType buffType, int state);
    void GABuffDiamondEvent(gameEventType buffType, int state);
    void GARebirthEvent(int paiId, int state);
    void AGEverydayLoginEvent(int day, int level, int engineLv);
    void AGDragEvent();
    void AGLvUpEvent();
    void applicationQuit() override;
    void umengLevel(int state, int levelId) override;
    void umengEventByName(const std::string& evtName);
    void faceBookEvent(const std::string& jsonStr, float iosStr);

    // The ports.
    void loginDayEvent(int day, int level, int maxUnlockEngineID) override;
    void designEvent(const std::string& name) override;
    bool ADSPlaying() override;

    // The bands the quit-time and daily-login events report.
    static int countBand(int count);
    static int levelBand(int level);
    static int lineBand(int line);

    AdsModel curAdsModel = AdsModel::fyber;
    std::string umeng_key;
    bool havaRebirth = false;
    bool isSpecialVersion = false;
    CommonWorkFlow::Callback<> jhAdsCallBack;
    // Whether a random-event offer waits on the main screen; the event bar
    // sits above this layer and sets it when it comes up. Unset: none waits.
    std::function<bool()> isBuffOfferWaiting;

private:
    static inline PlatformHelper* instance = nullptr;
};
