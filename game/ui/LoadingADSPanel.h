#pragma once
// The rewarded-video waiting dialog: shown when a feature wants a video and
// none is ready yet; it counts down, plays the video as soon as one is
// ready, or gives up.

#include "engine/scene/Component.h"
#include "game/framework/Callback.h"

class LoadingADSPanel : public eng::Component {
public:
    // Shows the dialog; reward runs once the video was watched, outcome (if
    // set) hears how the wait ended: 1 ran out, 3 watched.
    void show(CommonWorkFlow::Callback<> reward, CommonWorkFlow::Callback<int> outcome = {});

    float cacularTime = 8.0f;
    CommonWorkFlow::Callback<> _callback;
    CommonWorkFlow::Callback<int> GACallBack;
};

// Every reward flow of the game: play a rewarded video now when one is ready,
// otherwise through the waiting dialog of the main screen.
void playRewardedVideo(CommonWorkFlow::Callback<> reward,
                       CommonWorkFlow::Callback<int> outcome = {});
