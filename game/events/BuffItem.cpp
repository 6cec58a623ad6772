/*
 * Counts a shared buff record down once a second and draws what is left of it. init takes the
 * record and starts the countdown coroutine, which lowers times in the record itself; show then
 * works out the label and the bar from that value. updateUI redraws after the record has changed
 * elsewhere, and stops the clock for a VIP record. At zero the tile asks EventUI to remove it.
 */
#include "game/events/BuffItem.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/GameTypes.h"
#include "game/events/EventUI.h"
#include "game/save/Archive.h"
#include "game/ui/DialogParts.h"

#include <cstdio>

namespace {
constexpr const char* kVipText = "VIP x2";
}

void BuffItem::Awake() {
    bind();
}

void BuffItem::bind() {
    // init calls this as well, so the tile can be filled before Awake has run.
    if (m_bound) return;
    m_bound = true;
    eng::GameObject& root = gameObject();
    m_timeTxt = dialog_parts::find<eng::ui::Text>(root, "timeTxt");
    m_bar = dialog_parts::find<eng::ui::Image>(root, "bar");
    m_icon = dialog_parts::find<eng::ui::Image>(root, "timeIcon");
    dialog_parts::setText(m_timeTxt, "00:00");
}

std::string BuffItem::timeText(int seconds) {
    // 125 seconds gives 02:05, and 6000 gives 100:00.
    const int m = seconds / 60;
    const int sec = seconds % 60;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", m, sec);
    return buf;
}

std::string BuffItem::iconFor(int type) {
    switch (static_cast<gameEventType>(type)) {
    case gameEventType::virusAccelerate:
        return "bouns_01";
    case gameEventType::productivityAccelerate:
        return "bouns_02";
    case gameEventType::mysteriousGift:
        return "bouns_03";
    case gameEventType::superAccelerate:
        return "bouns_04";
    case gameEventType::mysteriousStatue:
        return "bouns_05";
    case gameEventType::ads:
        return "pic00";
    default:
        return "emoji";
    }
}

void BuffItem::init(std::shared_ptr<EventBuffInfo> record) {
    bind();
    info = std::move(record);
    if (!info) return;
    totalTime = info->totalTime;
    // A tile shows only what a buff can be: the offer-only kinds get the
    // neutral face.
    const auto t = info->type;
    const bool tileKind = t == gameEventType::virusAccelerate ||
                          t == gameEventType::productivityAccelerate ||
                          t == gameEventType::mysteriousGift || t == gameEventType::ads;
    if (m_icon)
        m_icon->setSprite("Icon/" +
                          (tileKind ? iconFor(static_cast<int>(t)) : std::string("emoji")));
    show();
    // With two countdowns alive the record would lose two seconds for each one that passes.
    if (m_countdown) StopCoroutine(m_countdown);
    m_countdown = StartCoroutine(countdown());
}

void BuffItem::updateUI() {
    if (!info) return;
    totalTime = info->totalTime;
    if (info->isVip) {
        if (m_countdown) StopCoroutine(m_countdown);
        m_countdown = {};
        dialog_parts::setText(m_timeTxt, kVipText);
        if (m_bar) m_bar->setFillAmount(1.0f);
        return;
    }
    // The countdown needs no restart, since it reads times from the record afresh on every round.
    show();
}

void BuffItem::show() {
    h = info->times / 60;
    s = info->times % 60;
    dialog_parts::setText(m_timeTxt, timeText(info->times));
    // The guard avoids dividing by a zero total; 30 seconds left of 120 fill a quarter.
    if (m_bar)
        m_bar->setFillAmount(totalTime > 0 ? static_cast<float>(info->times) / totalTime : 0.0f);
}

eng::Routine BuffItem::countdown() {
    while (info && info->times > 0) {
        co_await eng::WaitForSeconds{1.0f};
        info->times -= 1;
        show();
        if (info->times <= 0) {
            // Cleared first because the coroutine is ending; nothing here touches the tile after
            // the removal call.
            m_countdown = {};
            if (EventUI* bar = EventUI::getInst()) bar->removeBuffItem(*this);
            co_return;
        }
    }
    m_countdown = {};
}
