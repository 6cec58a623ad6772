#pragma once
// The one door through which the game asks for rewarded videos, sends
// analytics and asks the host app its few questions (EU, rebirth switch, ad
// provider). It hides the native SDK bridge and the two analytics services.
//
// Every reward flow of the game follows one pattern: if jhIsReady(2), call
// jhShow(2, reward); otherwise show the video-waiting dialog, which polls and
// then plays or gives up.

#include <string>

#include "engine/scene/Component.h"
#include "game/base/GameTypes.h"
#include "game/framework/Callback.h"

enum class AdsModel : int { qn = 0, fyber = 1 };

class PlatformHelper : public eng::Component {
public:
    static PlatformHelper* getInst() { return instance; }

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
    void applicationQuit();
    void umengLevel(int state, int levelId);
    void umengEventByName(const std::string& evtName);
    void faceBookEvent(const std::string& jsonStr, float iosStr);

    AdsModel curAdsModel = AdsModel::fyber;
    std::string umeng_key;
    bool havaRebirth = false;
    bool isSpecialVersion = false;
    CommonWorkFlow::Callback<> jhAdsCallBack;

private:
    static inline PlatformHelper* instance = nullptr;
};
