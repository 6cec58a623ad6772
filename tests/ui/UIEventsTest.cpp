// Which graphic the finger lands on, buttons, and the UI-before-world rule.

#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "tests/ui/UITestSupport.h"

namespace {

using eng::Vec2;
using eng::ui::Button;
using eng::ui::EventSystem;
using eng::ui::Graphic;
using eng::ui::Image;

// The tests change the tree and ask raycast() again at once, with no frame in between.
class UIRaycast : public uitest::UIWorld {};

TEST_F(UIRaycast, FrontMostTouchableGraphicWins) {
    // The canvas centre, which the images built below all cover, so the answer depends on order
    // and flags and not on position.
    const Vec2 p{540, 960};
    Image& back = image("Back", uitest::stretch());
    Image& card = image("Card", uitest::at(0, 0, 300, 300));
    Image& shine = image(card.gameObject(), "Shine", uitest::at(0, 0, 300, 300));
    EXPECT_EQ(EventSystem::raycast(p), &shine) << "later in the tree is in front";

    shine.setRaycastTarget(false);
    EXPECT_EQ(EventSystem::raycast(p), &card) << "a decoration lets the touch through";

    card.gameObject().SetActive(false);
    // Hiding the card also takes its child Shine out of the search.
    EXPECT_EQ(EventSystem::raycast(p), &back) << "hidden nodes take nothing";
    card.gameObject().SetActive(true);

    auto& group = card.gameObject().AddComponent<eng::ui::CanvasGroup>();
    // The group sits on the card itself, and it covers that node as well as the ones below it.
    group.blocksRaycasts = false;
    EXPECT_EQ(EventSystem::raycast(p), &back) << "a group can let touches through its subtree";
    group.blocksRaycasts = true;

    // A dialog canvas sorted in front wins even though it comes first.
    eng::GameObject& dialogRoot = world.CreateObject("DialogCanvas");
    auto& dialogCanvas = dialogRoot.AddComponent<eng::ui::Canvas>();
    dialogCanvas.sortingOrder = 10;
    eng::GameObject& dialog = node(dialogRoot, "Dialog", uitest::at(0, 0, 100, 100));
    Image& dialogImage = dialog.AddComponent<Image>();
    EXPECT_EQ(EventSystem::raycast(p), &dialogImage);
    // The same dialog sorted behind the main canvas: the order number decides in both directions.
    dialogCanvas.sortingOrder = -10;
    EXPECT_EQ(EventSystem::raycast(p), &card);

    // A nested canvas that sorts on its own lifts its subtree above later
    // siblings; without overrideSorting it is an ordinary node.
    eng::GameObject& popup = node("Popup", uitest::at(0, 0, 100, 100));
    auto& popupCanvas = popup.AddComponent<eng::ui::Canvas>();
    Image& popupImage = image(popup, "Image", uitest::stretch());
    Image& cover = image("Cover", uitest::at(0, 0, 100, 100));
    // Cover comes after Popup among the siblings, so it wins as long as the nested canvas does not
    // sort by itself.
    EXPECT_EQ(EventSystem::raycast(p), &cover);
    popupCanvas.overrideSorting = true;
    popupCanvas.sortingOrder = 1;
    EXPECT_EQ(EventSystem::raycast(p), &popupImage);
    popup.SetActive(false);
    cover.gameObject().SetActive(false);

    // Outside everything but the background.
    EXPECT_EQ(EventSystem::raycast({10, 10}), &back);
    back.gameObject().SetActive(false);
    // With nothing touchable under the point the result is null, which callers have to expect.
    EXPECT_EQ(EventSystem::raycast({10, 10}), nullptr);
}

TEST_F(UIRaycast, MaskedRowsAreOnlyTouchableInsideTheirView) {
    eng::GameObject& view = node("View", uitest::at(0, 0, 400, 200));
    view.AddComponent<eng::ui::RectMask>();
    Image& row = image(view, "Row", uitest::at(0, 0, 400, 600));
    EXPECT_EQ(EventSystem::raycast({540, 960}), &row);
    // The row spans 660 to 1260 in height and the view 860 to 1060. The point at 1160 is on the
    // row but outside the view, and the view has no graphic to be hit.
    EXPECT_EQ(EventSystem::raycast({540, 960 + 200}), nullptr) << "scrolled out of view";
}

// ---- buttons ----------------------------------------------------------------

class UIButton : public uitest::UIWorld {
protected:
    // Counts clicks and presses separately, since the two events come at different moments of a
    // touch. The closing frame() lets the button settle before the first touch.
    UIButton() {
        Image& img = image("Buy", uitest::at(0, 0, 300, 120));
        button = &img.gameObject().AddComponent<Button>();
        button->onClick.addListener([this] { ++clicks; });
        button->onPress.addListener([this] { ++presses; });
        frame();
    }
    Button* button = nullptr;
    int clicks = 0, presses = 0;
    const Vec2 centre{540, 960};
    // The button covers heights 900 to 1020, so 1400 is well clear of it.
    const Vec2 outside{540, 1400};
};

TEST_F(UIButton, ClicksOnlyWhenReleasedOverItself) {
    press(centre);
    EXPECT_EQ(presses, 1) << "the press event comes with the finger going down";
    EXPECT_EQ(clicks, 0);
    // The finger may move as long as it lifts over the button: (640, 980) is still within its 300
    // by 120.
    release(centre + Vec2{100, 20});
    EXPECT_EQ(clicks, 1);

    press(centre);
    release(outside);
    EXPECT_EQ(clicks, 1) << "slid off before lifting";

    press(outside);
    release(centre);
    EXPECT_EQ(clicks, 1) << "pressed elsewhere";
    // Two from the touches that began on the button; the one that began outside adds none, even
    // though it ended there.
    EXPECT_EQ(presses, 2);

    // Down and up inside one frame is still a tap.
    eng::Input::simulate(true, window(centre));
    // Both changes reach the input before a frame runs, so the button never sees a frame with the
    // finger held down.
    eng::Input::simulate(false, window(centre));
    frame();
    EXPECT_EQ(clicks, 2);
}

TEST_F(UIButton, ShowsPressedWhileHeldAndDisabledWhenUnusable) {
    const auto& colors = button->colors;
    Graphic* g = button->targetGraphic();
    press(centre);
    frame(10); // the tint fades in over a tenth of a second
    EXPECT_EQ(g->tint(), colors.pressed);
    // Still held down: leaving the button is enough to drop the pressed look, without lifting.
    moveTo(outside);
    frame(10);
    EXPECT_EQ(g->tint(), colors.normal) << "the finger left the button";
    release(outside);

    button->setInteractable(false);
    frame(10);
    EXPECT_EQ(button->currentState(), Button::State::Disabled);
    EXPECT_EQ(g->tint(), colors.disabled);
    // State colours go into the tint, a value apart from color(), so game code can set a colour
    // without the button overwriting it.
    EXPECT_EQ(g->color(), eng::Color::white()) << "the game's own colour is left alone";

    tap(centre);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(presses, 1) << "only the press while it was usable";
    // An unusable button still keeps the touch from what lies behind it.
    press(centre);
    // The touch counts as the UI's, so the world behind a disabled button does not react to it.
    EXPECT_TRUE(EventSystem::pointerOverUI());
    release(centre);

    button->setInteractable(true);
    tap(centre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIButton, AGroupAboveMakesItInert) {
    auto& group = canvasObject->AddComponent<eng::ui::CanvasGroup>();
    // Switches off everything below the canvas; the button's own interactable setting is not
    // touched.
    group.interactable = false;
    tap(centre);
    EXPECT_EQ(clicks, 0);
    frame(10);
    EXPECT_EQ(button->targetGraphic()->tint(), button->colors.disabled);
}

TEST_F(UIButton, CaptionIsTheTextBelowIt) {
    EXPECT_EQ(button->caption(), nullptr);
    eng::GameObject& label = node(button->gameObject(), "Text", uitest::stretch());
    auto& text = label.AddComponent<eng::ui::Text>();
    // The label was added after the first lookup returned null, so caption() has to find it
    // without a rebuild.
    EXPECT_EQ(button->caption(), &text);
    EXPECT_FALSE(text.raycastTarget()) << "a label must not take its button's touches";
}

// A list row's button inside a scroll view.
class UIScrolledButton : public uitest::UIWorld {
protected:
    // A 600 by 800 view over content 3000 high that hangs from its top edge, with one clickable
    // row in it.
    UIScrolledButton() {
        eng::GameObject& viewObj = node("Scroll", uitest::at(0, 0, 600, 800));
        viewObj.AddComponent<Image>();
        scroll = &viewObj.AddComponent<eng::ui::ScrollRect>();
        eng::GameObject& content = node(viewObj, "Content", {{0, 1}, {1, 1}, {.5f, 1}, {0, 3000}, {0, 0}});
        scroll->setContent(content.GetComponent<eng::ui::RectTransform>());
        Image& row = image(content, "Row", {{.5f, 1}, {.5f, 1}, {.5f, 1}, {500, 150}, {0, -100}});
        row.gameObject().AddComponent<Button>().onClick.addListener([this] { ++clicks; });
        frame();
        // The view's top edge is 400 above the centre. The row starts 100 below that edge and is
        // 150 high, so its middle is 175 down: 960 + 400 - 175 = 1185.
        rowCentre = {540, 960 + 400 - 175};
    }
    eng::ui::ScrollRect* scroll = nullptr;
    int clicks = 0;
    Vec2 rowCentre;
};

TEST_F(UIScrolledButton, ADragScrollsTheListInsteadOfClickingTheRow) {
    // The row travels with the finger, so the finger lifts over it again.
    drag(rowCentre, rowCentre + Vec2{0, 150}, 10);
    EXPECT_EQ(clicks, 0);
    // Asks for more than 100, not the full 150 the finger travels, so the test does not fix how
    // much of the way the drag threshold uses up.
    EXPECT_GT(scroll->content()->anchoredPosition().y, 100);

    // A finger that trembles less than the threshold still taps.
    scroll->content()->setAnchoredPosition({0, 0});
    // Ends any glide left over from the first drag; otherwise the row could move away from
    // rowCentre before the tap.
    scroll->stopMovement();
    frame();
    // A movement of (3, -4) is 5 units long.
    drag(rowCentre, rowCentre + Vec2{3, -4}, 2);
    EXPECT_EQ(clicks, 1);
}

// ---- UI before world --------------------------------------------------------

class UIBeforeWorld : public uitest::UIWorld {};

TEST_F(UIBeforeWorld, ATouchThatBeganOnTheUIIsTheUIsUntilItEnds) {
    // Fills the top 200 units, heights 1720 to 1920: 1850 is on the bar and 600 is open world.
    image("Bar", {{0, 1}, {1, 1}, {.5f, 1}, {0, 200}, {0, 0}});
    const Vec2 onBar{540, 1850}, onWorld{540, 600};

    press(onBar);
    EXPECT_TRUE(EventSystem::pointerOverUI());
    moveTo(onWorld);
    EXPECT_TRUE(EventSystem::pointerOverUI()) << "sliding off the bar does not hand it over";
    // Lifts the finger without running a frame, so the next check still sees the frame of the
    // lift.
    eng::Input::simulate(false, window(onWorld));
    EXPECT_TRUE(EventSystem::pointerOverUI()) << "nor does the frame it lifts in";
    frame();
    // Closes the lift by hand, so that the next press starts a new touch with its own owner.
    eng::Input::endFrame();

    press(onWorld);
    EXPECT_FALSE(EventSystem::pointerOverUI());
    moveTo(onBar);
    // Ownership is decided where the touch begins and works both ways: passing over the bar later
    // does not give it to the UI.
    EXPECT_FALSE(EventSystem::pointerOverUI()) << "a drag of the factory stays the factory's";
    release(onBar);
}

} // namespace
