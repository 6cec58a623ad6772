/*
 * Runs the rating prompt from the first star to its end. Awake wires the buttons, and Start puts
 * the page in its blank state and reports that it appeared. A star tap stores its index in
 * selectStarNum, which onContinue reads to choose between the store and the feedback page. Each
 * ending either sets isEvaluate or adds a refusal on GameMgr, then goes through close, and
 * m_closing keeps a second tap from counting again.
 */
#include "game/settings/UIEvaluatePanel.h"

#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/GameMgr.h"
#include "game/platform/StorePage.h"
#include "game/ui/DialogParts.h"

#include <functional>

namespace {

// The store's own name, the same in every language.
constexpr const char* kStoreLabel = "Google Play";

using dialog_parts::show;

void show(eng::ui::Button* b, bool on) {
    if (b) show(&b->gameObject(), on);
}

// A button absent from the template is skipped, so callers can pass unchecked references.
void wire(eng::ui::Button* b, std::function<void()> action) {
    if (b) b->onClick.addListener(std::move(action));
}

eng::ui::Text* childText(eng::GameObject* o, const char* name) {
    eng::GameObject* child = o ? o->Find(name) : nullptr;
    return child ? child->GetComponent<eng::ui::Text>() : nullptr;
}

} // namespace

void UIEvaluateStarsButton::Deserialize(eng::FieldReader& f) {
    eng::readRef(f, "m_Rect", m_Rect);
    eng::readRef(f, "m_StarsMask", m_StarsMask);
    eng::readRef(f, "m_StarsButton", m_StarsButton);
}

void UIEvaluatePanel::Deserialize(eng::FieldReader& f) {
    eng::readRef(f, "m_CloseBut", m_CloseBut);
    eng::readRef(f, "m_NextTimeBut", m_NextTimeBut);
    eng::readRef(f, "m_ContinueBut", m_ContinueBut);
    eng::readRefs(f, "m_StarsArray", m_StarsArray);
    eng::readRef(f, "nostarTxt", nostarTxt);
    eng::readRef(f, "star4Txt", star4Txt);
    eng::readRef(f, "star5Txt", star5Txt);
    eng::readRef(f, "scorePanel", scorePanel);
    eng::readRef(f, "commentPanel", commentPanel);
    eng::readRef(f, "commentSendBtn", commentSendBtn);
    eng::readRef(f, "commentCloseBtn", commentCloseBtn);
    eng::readRef(f, "popIn", popIn);
}

void UIEvaluatePanel::Awake() {
    // kFiveStars is the last index, 4, so the expected size is 5. Another size is only warned
    // about, and the stars that exist are still wired.
    if (m_StarsArray.size() != kFiveStars + 1)
        eng::log::warn("rating prompt: " + std::to_string(m_StarsArray.size()) +
                       " stars instead of 5");
    for (std::size_t i = 0; i < m_StarsArray.size(); ++i) {
        // Each listener copies its own i, so the star's place in the array is the index it
        // reports.
        if (UIEvaluateStarsButton* star = m_StarsArray[i].get())
            wire(star->m_StarsButton.get(), [this, i] { StarsButtonOnClick(static_cast<int>(i)); });
    }
    wire(m_ContinueBut.get(), [this] { onContinue(); });
    wire(m_NextTimeBut.get(), [this] { onNextTime(); });
    wire(m_CloseBut.get(), [this] { onClose(); });
    wire(commentSendBtn.get(), [this] { onCommentSend(); });
    wire(commentCloseBtn.get(), [this] { onCommentClose(); });
}

void UIEvaluatePanel::Start() {
    // Runs once, here and not in reset, because mirroring a second time would put the parts back
    // where they were.
    if (eng::ui::Text::language() == kArabic) mirrorSuggestions();
    reset();
    if (eng::GameObject* part = popIn.get()) playAtion(part->transform());
    dialog_parts::report("Judge_Appear");
}

void UIEvaluatePanel::mirrorSuggestions() {
    eng::GameObject* options = commentPanel ? commentPanel->Find("Options") : nullptr;
    if (!options) return;
    for (const auto& row : options->children())
        for (const char* part : {"Box", "Text"})
            if (eng::GameObject* o = row->Find(part)) {
                eng::ui::RectTransform& r = eng::ui::rectTransformOf(*o);
                const eng::Vec2 at = r.anchoredPosition();
                // Only the sign of x changes: a part at (-80, 10) moves to (80, 10).
                r.setAnchoredPosition({-at.x, at.y});
            }
}

void UIEvaluatePanel::reset() {
    m_ButControl = true;
    for (const auto& ref : m_StarsArray)
        if (UIEvaluateStarsButton* star = ref.get()) show(star->m_StarsMask.get(), false);
    // Both stay hidden until a star is touched, so onContinue has a choice to read.
    show(m_NextTimeBut.get(), false);
    show(m_ContinueBut.get(), false);
    dialog_parts::setText(childText(star4Txt.get(), "awardText"), "");
    dialog_parts::setText(childText(star5Txt.get(), "awardText"), "");
}

void UIEvaluatePanel::StarsButtonOnClick(int index) {
    // After five stars m_ButControl is false and further star taps end here until reset sets it
    // again.
    if (!m_ButControl || index < 0 || index > kFiveStars) return;
    // Goes over the whole array, so a lower choice also puts out stars lit before: index 2 lights
    // 0, 1 and 2 and clears 3 and 4, which shows three stars.
    for (std::size_t i = 0; i < m_StarsArray.size(); ++i)
        if (UIEvaluateStarsButton* star = m_StarsArray[i].get())
            show(star->m_StarsMask.get(), static_cast<int>(i) <= index);
    selectStarNum = index;
    show(m_NextTimeBut.get(), true);
    show(m_ContinueBut.get(), true);
    show(nostarTxt.get(), false);
    eng::ui::Text* label =
        m_ContinueBut ? childText(&m_ContinueBut->gameObject(), "Text") : nullptr;
    const bool five = index == kFiveStars;
    // The store's name is a fixed string, while the feedback label comes from the text table by
    // number.
    if (five)
        dialog_parts::setText(label, kStoreLabel);
    else
        dialog_parts::setTableText(label, kFeedbackText);
    show(star4Txt.get(), !five);
    show(star5Txt.get(), five);
    // Five stars are final; fewer may still change.
    if (five) m_ButControl = false;
}

void UIEvaluatePanel::onContinue() {
    if (m_closing) return;
    if (selectStarNum == kFiveStars) {
        if (GameMgr* game = GameMgr::getInst()) game->isEvaluate = true;
        StorePage::open();
        dialog_parts::report("Judge_GooglePlay_Click");
        close();
        return;
    }
    // The prompt stays open here and nothing is counted yet: sending the feedback sets isEvaluate,
    // and closing the page counts as a refusal.
    show(commentPanel.get(), true);
    show(scorePanel.get(), false);
    dialog_parts::report("Judge_Suggest_Click");
}

void UIEvaluatePanel::decline(const char* event) {
    // A second tap in the frame the prompt goes is not a second refusal.
    if (m_closing) return;
    // Without a game state the refusal goes uncounted, but the event is still sent and the prompt
    // still closes.
    if (GameMgr* game = GameMgr::getInst()) game->rejectEvaluateNum += 1;
    dialog_parts::report(event);
    close();
}

void UIEvaluatePanel::onNextTime() {
    decline("Judge_NextTime_Click");
}
void UIEvaluatePanel::onClose() {
    decline("Judge_Close_Click");
}
void UIEvaluatePanel::onCommentClose() {
    decline("Judge_Close_Click");
}

void UIEvaluatePanel::onCommentSend() {
    if (m_closing) return;
    // Sent feedback settles the rating just as five stars do, with no refusal added.
    if (GameMgr* game = GameMgr::getInst()) game->isEvaluate = true;
    close();
}

void UIEvaluatePanel::close() {
    if (m_closing) return;
    // Nothing here clears this again, so a prompt ends only once; the handlers test it before they
    // count or report.
    m_closing = true;
    // Hidden first, so the window count drops before the prompt goes.
    gameObject().SetActive(false);
    if (auto* world = eng::World::current()) world->Destroy(gameObject());
}
