#pragma once
// The rewarded-video waiting dialog: shown when a feature wants a video and
// none is ready yet; it counts down, plays the video as soon as one is
// ready, or gives up.

#include "engine/scene/Component.h"
#include "game/framework/Callback.h"

#include <memory>
#include <string>

namespace eng::ui {
class Text;
}

// Where rewarded videos come from. The game asks the platform helper; a test
// puts a stand-in here to decide when a video is ready and when it ends.
class RewardedVideoSource {
public:
    virtual ~RewardedVideoSource() = default;
    virtual bool ready() = 0;
    virtual void show(CommonWorkFlow::Callback<> watched) = 0;
};

namespace RewardedVideo {
// PlatformHelper::jhIsReady(2), or the stand-in's answer.
bool ready();
// PlatformHelper::jhShow(2, watched), or the stand-in's.
void show(CommonWorkFlow::Callback<> watched);
// nullptr: back to the platform helper.
void setSource(RewardedVideoSource* source);
// For template previews: answers ready as told and plays nothing.
void previewWith(bool ready);
} // namespace RewardedVideo

class LoadingADSPanel : public eng::Component {
public:
    // Outcomes told to GACallBack.
    static constexpr int kGaveUp = 1;
    static constexpr int kWatched = 3;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Shows the dialog; reward runs once the video was watched, outcome (if
    // set) hears how the wait ended: 1 ran out, 3 watched.
    void show(CommonWorkFlow::Callback<> reward, CommonWorkFlow::Callback<int> outcome = {});
    // One step of the countdown (the dialog runs it once a second).
    void step();
    void hide();

    float cacularTime = 8.0f;
    CommonWorkFlow::Callback<> _callback;
    CommonWorkFlow::Callback<int> GACallBack;
    eng::ui::Text* timeText = nullptr;
    eng::ui::Text* descriptText = nullptr;

private:
    struct PlayingVideo {
        bool handedOver = false;
        CommonWorkFlow::Callback<> reward;
        CommonWorkFlow::Callback<int> outcome;
    };
    void bind();
    void playNow();
    void handOver(std::shared_ptr<PlayingVideo> video);
    std::shared_ptr<PlayingVideo>
        m_playing; // the video started from this dialog, until handed over
    void refreshTexts(const std::string& = {});
    bool m_bound = false;
    float m_panelScale = 1.0f;
};

// Every reward flow of the game: play a rewarded video now when one is ready,
// otherwise through the waiting dialog of the main screen.
void playRewardedVideo(CommonWorkFlow::Callback<> reward,
                       CommonWorkFlow::Callback<int> outcome = {});
