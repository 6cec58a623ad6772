#pragma once
// The rating prompt, made by the main screen at most once a day: the player
// picks one to five stars. Five stars are final and lead to the game's store
// page; fewer lead to a short feedback page. Closing or putting it off counts
// as a refusal (the main screen stops asking after six). The prompt destroys
// itself whichever way it ends.
//
// Our UI has no text entry, so the feedback page offers a few tappable
// suggestions instead of a comment field; nothing is sent anywhere.

#include "engine/scene/ObjectRef.h"
#include "game/framework/BaseUI.h"

#include <cstdint>
#include <vector>

namespace eng {
class GameObject;
namespace ui {
class Button;
class RectTransform;
} // namespace ui
} // namespace eng

class UIEvaluateStarsButton : public eng::Component {
public:
    void Deserialize(eng::FieldReader& fields) override;

    eng::ObjectRef<eng::ui::RectTransform> m_Rect;
    // The lit star, over the empty one.
    eng::ObjectRef<eng::GameObject> m_StarsMask;
    eng::ObjectRef<eng::ui::Button> m_StarsButton;
};

class UIEvaluatePanel : public CommonWorkFlow::BaseUI {
public:
    static constexpr int kFiveStars = 4;
    // "Feedback", the continue label below five stars.
    static constexpr int kFeedbackText = 35;

    void Deserialize(eng::FieldReader& fields) override;
    void Awake() override;
    void Start() override;

    // A star was touched (0 to 4, left to right).
    void StarsButtonOnClick(int index);
    void reset();
    void close();

    // The buttons.
    void onContinue();
    void onNextTime();
    void onClose();
    void onCommentSend();
    void onCommentClose();

    eng::ObjectRef<eng::ui::Button> m_CloseBut;
    eng::ObjectRef<eng::ui::Button> m_NextTimeBut;
    eng::ObjectRef<eng::ui::Button> m_ContinueBut;
    std::vector<eng::ObjectRef<UIEvaluateStarsButton>> m_StarsArray;
    eng::ObjectRef<eng::GameObject> nostarTxt;
    eng::ObjectRef<eng::GameObject> star4Txt;
    eng::ObjectRef<eng::GameObject> star5Txt;
    eng::ObjectRef<eng::GameObject> scorePanel;
    eng::ObjectRef<eng::GameObject> commentPanel;
    eng::ObjectRef<eng::ui::Button> commentSendBtn;
    eng::ObjectRef<eng::ui::Button> commentCloseBtn;
    // The pop-in part (the frame of the star page).
    eng::ObjectRef<eng::GameObject> popIn;

    bool m_ButControl = true;
    std::int32_t selectStarNum = 0;

private:
    // Declined: one more refusal counted, the event sent, the prompt gone.
    void decline(const char* event);
    // Arabic reads from the right: each suggestion's box goes to the right
    // of its label.
    void mirrorSuggestions();
    static constexpr int kArabic = 7;
    bool m_closing = false;
};
