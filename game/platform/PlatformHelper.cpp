// Placeholder until the platform bridge lands: no provider, no videos, events dropped.
#include "game/platform/PlatformHelper.h"

void PlatformHelper::Awake() { instance = this; }
void PlatformHelper::Start() { jhInit(); }
void PlatformHelper::OnDestroy() {
    if (instance == this) instance = nullptr;
}
void PlatformHelper::jhInit() { curAdsModel = AdsModel::fyber; }
bool PlatformHelper::jhIsReady(int type) { return type == 0 && curAdsModel == AdsModel::fyber; }
void PlatformHelper::jhShow(int /*type*/, CommonWorkFlow::Callback<> isFinish) {
    jhAdsCallBack = std::move(isFinish);
}
void PlatformHelper::showBanner(bool /*show*/) {}
bool PlatformHelper::isEU() { return true; }
void PlatformHelper::GADesignEvent(const std::string& /*eventName*/) {}
void PlatformHelper::GADesignEvent(const std::string& /*eventName*/, int /*v*/) {}
void PlatformHelper::GABuffEvent(gameEventType /*buffType*/, int /*state*/) {}
void PlatformHelper::GABuffDiamondEvent(gameEventType /*buffType*/, int /*state*/) {}
void PlatformHelper::GARebirthEvent(int /*paiId*/, int /*state*/) {}
void PlatformHelper::AGEverydayLoginEvent(int /*day*/, int /*level*/, int /*engineLv*/) {}
void PlatformHelper::AGDragEvent() {}
void PlatformHelper::AGLvUpEvent() {}
void PlatformHelper::applicationQuit() {}
void PlatformHelper::umengLevel(int /*state*/, int /*levelId*/) {}
void PlatformHelper::umengEventByName(const std::string& /*evtName*/) {}
void PlatformHelper::faceBookEvent(const std::string& /*jsonStr*/, float /*iosStr*/) {}
