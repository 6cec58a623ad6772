// Placeholder until the dialogs land.
#include "game/ui/LoadingADSPanel.h"

#include "game/platform/PlatformHelper.h"

void LoadingADSPanel::show(CommonWorkFlow::Callback<> reward, CommonWorkFlow::Callback<int> outcome) {
    _callback = std::move(reward);
    GACallBack = std::move(outcome);
}

void playRewardedVideo(CommonWorkFlow::Callback<> reward, CommonWorkFlow::Callback<int> /*outcome*/) {
    auto* p = PlatformHelper::getInst();
    if (p && p->jhIsReady(2)) p->jhShow(2, std::move(reward));
}
