#include "game/ui/LoadingADSPanel.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/core/LogicScheduler.h"
#include "game/data/Localization.h"
#include "game/framework/BaseUI.h"
#include "game/platform/PlatformHelper.h"
#include "game/ui/DialogParts.h"
#include "game/ui/GameUIMgr.h"

#include <cmath>
#include <memory>

namespace {

constexpr const char* kLoopKey = "LoopTimeText";
constexpr float kWaitSeconds = 8.0f;
constexpr int kTextLoading = 142;

RewardedVideoSource* g_source = nullptr;

// The native side may report one reward twice; the player is paid once.
CommonWorkFlow::Callback<> once(CommonWorkFlow::Callback<> fn) {
    auto spent = std::make_shared<bool>(false);
    return CommonWorkFlow::Callback<>([fn = std::move(fn), spent]() {
        if (*spent) return;
        *spent = true;
        fn.invoke();
    });
}

std::string countdownText(float t) {
    if (t == std::floor(t)) return std::to_string(static_cast<int>(t));
    std::string s = std::to_string(t);
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    return s;
}

} // namespace

namespace RewardedVideo {

bool ready() {
    if (g_source) return g_source->ready();
    PlatformHelper* p = PlatformHelper::getInst();
    return p && p->jhIsReady(2);
}

void show(CommonWorkFlow::Callback<> watched) {
    if (g_source) return g_source->show(std::move(watched));
    if (PlatformHelper* p = PlatformHelper::getInst()) p->jhShow(2, std::move(watched));
}

void setSource(RewardedVideoSource* source) {
    g_source = source;
}

void previewWith(bool ready) {
    class Preview final : public RewardedVideoSource {
    public:
        bool isReady = true;
        bool ready() override { return isReady; }
        void show(CommonWorkFlow::Callback<>) override {}
    };
    static Preview preview;
    preview.isReady = ready;
    g_source = &preview;
}

} // namespace RewardedVideo

void LoadingADSPanel::Awake() {
    bind();
}

void LoadingADSPanel::bind() {
    if (m_bound) return;
    m_bound = true;
    eng::GameObject& root = gameObject();
    timeText = dialog_parts::find<eng::ui::Text>(root, "Panel/TimeText");
    descriptText = dialog_parts::find<eng::ui::Text>(root, "Panel/Text");
    if (eng::GameObject* panel = root.Find("Panel"))
        m_panelScale = panel->transform().localScale().x;
}

void LoadingADSPanel::OnEnable() {
    bind();
    if (auto* event = Localization::languageEvent())
        *event += CommonWorkFlow::Callback<std::string>(this, &LoadingADSPanel::refreshTexts);
    refreshTexts();
    if (eng::GameObject* panel = gameObject().Find("Panel")) {
        panel->transform().setLocalScale({m_panelScale, m_panelScale, 1.0f});
        CommonWorkFlow::BaseUI::playAtion(panel->transform());
    }
    cacularTime = kWaitSeconds;
    step();
}

void LoadingADSPanel::OnDisable() {
    if (auto* s = dialog_parts::scheduler()) s->UnSchedule(kLoopKey);
    if (auto* event = Localization::languageEvent())
        *event -= CommonWorkFlow::Callback<std::string>(this, &LoadingADSPanel::refreshTexts);
}

void LoadingADSPanel::refreshTexts(const std::string&) {
    dialog_parts::setTableText(descriptText, kTextLoading);
}

void LoadingADSPanel::show(CommonWorkFlow::Callback<> reward,
                           CommonWorkFlow::Callback<int> outcome) {
    // A video already started from here keeps the reward it was asked for.
    if (m_playing) handOver(m_playing);
    if (gameObject().activeSelf()) {
        // A second request while one waits: the first caller is told its
        // wait is over rather than left hanging, and the countdown restarts.
        const CommonWorkFlow::Callback<int> previous = GACallBack;
        _callback.clear();
        GACallBack.clear();
        previous.invoke(kGaveUp);
        _callback = std::move(reward);
        GACallBack = std::move(outcome);
        cacularTime = kWaitSeconds;
        step();
        return;
    }
    // Handed over before the dialog shows: its first step may already play.
    _callback = std::move(reward);
    GACallBack = std::move(outcome);
    gameObject().SetActive(true);
}

void LoadingADSPanel::step() {
    dialog_parts::setText(timeText, countdownText(cacularTime));
    if (RewardedVideo::ready()) {
        if (auto* s = dialog_parts::scheduler()) s->UnSchedule(kLoopKey);
        playNow();
        return;
    }
    if (cacularTime < 0.0f) {
        _callback.clear();
        const CommonWorkFlow::Callback<int> outcome = GACallBack;
        GACallBack.clear();
        hide();
        outcome.invoke(kGaveUp);
        return;
    }
    cacularTime -= 1.0f;
    if (auto* s = dialog_parts::scheduler()) {
        eng::Handle<LoadingADSPanel> me(this);
        s->Schedule(
            [me] {
                if (LoadingADSPanel* panel = me.get()) panel->step();
            },
            1.0f, kLoopKey);
    }
}

void LoadingADSPanel::playNow() {
    // The video's reward, handed over by the caller. Callers that make the
    // dialog visible themselves set it after this first step, so it is taken
    // from the dialog a moment later. The dialog then closes: a video the
    // player skips never reports back, and the dialog must not stay up
    // without a countdown or a way out.
    auto video = std::make_shared<PlayingVideo>();
    m_playing = video;
    eng::Handle<LoadingADSPanel> me(this);
    RewardedVideo::show(once([me, video] {
        if (!video->handedOver)
            if (LoadingADSPanel* panel = me.get()) panel->handOver(video);
        video->reward.invoke();
        video->outcome.invoke(kWatched);
    }));
    if (auto* s = dialog_parts::scheduler())
        s->Schedule(
            [me, video] {
                if (LoadingADSPanel* panel = me.get(); panel && !video->handedOver)
                    panel->handOver(video);
            },
            0.0f);
    else
        handOver(video);
}

void LoadingADSPanel::handOver(std::shared_ptr<PlayingVideo> video) {
    video->handedOver = true;
    if (m_playing != video) return; // a later request owns the dialog now
    m_playing.reset();
    video->reward = _callback;
    video->outcome = GACallBack;
    _callback.clear();
    GACallBack.clear();
    hide();
}

void LoadingADSPanel::hide() {
    gameObject().SetActive(false);
}

void playRewardedVideo(CommonWorkFlow::Callback<> reward, CommonWorkFlow::Callback<int> outcome) {
    if (RewardedVideo::ready()) {
        RewardedVideo::show(once([reward = std::move(reward), outcome = std::move(outcome)] {
            reward.invoke();
            outcome.invoke(LoadingADSPanel::kWatched);
        }));
        return;
    }
    GameUIMgr* main = dialog_parts::mainScreen();
    LoadingADSPanel* waiting = main ? main->loadingAdsPanel.get() : nullptr;
    if (!waiting) {
        outcome.invoke(LoadingADSPanel::kGaveUp);
        return;
    }
    waiting->show(std::move(reward), std::move(outcome));
}
