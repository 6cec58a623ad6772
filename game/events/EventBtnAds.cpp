/*
 * Offers a timed sale boost for watching a rewarded video. A repeating check brings the button
 * back when it may be used, a click plays the video, and its end leads to the reward, which starts
 * or lengthens the boost and hides the button. The boost lives in a record held by GameMgr;
 * EventUI shows its tile and sets the price.
 */
#include "game/events/EventBtnAds.h"

#include "engine/core/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameMgr.h"
#include "game/events/EventUI.h"
#include "game/platform/PlatformHelper.h"
#include "game/save/Archive.h"
#include "game/ui/DialogParts.h"
#include "game/ui/LoadingADSPanel.h"

#include <string>

namespace {
constexpr float kRefreshSeconds = 1.0f;

void designEvent(const std::string& name, int value) {
    if (auto* p = PlatformHelper::getInst()) p->GADesignEvent(name, value);
}
} // namespace

void EventBtnAds::Deserialize(eng::FieldReader& f) {
    f.read("times", times);
}

// The component sits on the button's holder, which stays active, so its
// refresh goes on while the button is hidden.
void EventBtnAds::Awake() {
    eventAdsBtn = dialog_parts::find<eng::ui::Button>(gameObject(), "Button");
    if (eventAdsBtn) eventAdsBtn->onClick.addListener([this] { onClick(); });
}

void EventBtnAds::Start() {
    refreshShown();
    InvokeRepeating([this] { refreshShown(); }, kRefreshSeconds, kRefreshSeconds);
}

bool EventBtnAds::shouldShow() const {
    const GameMgr* game = GameMgr::getInst();
    if (!game) return false;
    const auto running = game->getEventBuffByType(gameEventType::ads);
    return !running || running->times <= kShowAgainBelow;
}

// Only shows the button and never hides it; hiding is left to reward, so a button on screen stays
// until it is used.
void EventBtnAds::refreshShown() {
    if (!eventAdsBtn) return;
    eng::GameObject& button = eventAdsBtn->gameObject();
    if (!button.activeSelf() && shouldShow()) button.SetActive(true);
}

void EventBtnAds::onClick() {
    const std::string name = "x2Buff_" + std::to_string(times) + "min_";
    dialog_parts::designEvent(name + "Click");
    if (!RewardedVideo::ready()) {
        designEvent(name + "Ads", 0);
        return;
    }
    // The video may end after the main screen is gone.
    eng::Handle<EventBtnAds> me(this);
    RewardedVideo::show([me, name] {
        designEvent(name + "Ads", 2);
        if (EventBtnAds* self = me.get()) self->reward();
    });
}

void EventBtnAds::reward() {
    GameMgr* game = GameMgr::getInst();
    EventUI* bar = EventUI::getInst();
    if (!game || !bar) return;
    if (auto running = game->getEventBuffByType(gameEventType::ads)) {
        // Minutes become seconds: with times at 5, a boost with 40 seconds left goes to 340, and
        // totalTime is set to the same 340.
        running->times += times * 60;
        running->totalTime = running->times;
        bar->updateBuffItem(running);
    } else {
        // Only a new boost goes through addEventAward, which sets the sale price; a top-up changes
        // the record alone.
        bar->addEventAward(gameEventType::ads, game->createBuffByAds(kFirstBoostSeconds), false);
    }
    if (eventAdsBtn) eventAdsBtn->gameObject().SetActive(false);
}
