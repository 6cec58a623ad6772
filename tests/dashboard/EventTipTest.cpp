// The event tip dialog as the main screen opens it: the statue's award is
// paid twice over, once; information tips never show or pay an amount; the
// offline and level-up kinds go to their own panels.

#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameMgr.h"
#include "game/ui/UILevelUpPanel.h"
#include "tests/dashboard/EventPanelsFixture.h"

namespace {

using event_panels_test::EventPanelsFixture;

// Each test opens a tip through the main screen, taps its buttons by path and steps time to let it
// grow or close. The callback's answers collect in a list, so a test can tell a missing answer
// from a repeated one.
class EventTipTest : public EventPanelsFixture {
protected:
    // The callback stores its state in told. The default of 1000 seconds must match the value a
    // test gives getOffLineGold when it compares amounts.
    void openTip(TipType type, int seconds = 1000) {
        main->openTip(
            type, [this](int state) { told.push_back(state); }, seconds, "ignored");
    }
    float tipScale() { return node(tip(), "tip")->transform().localScale().x; }
    std::vector<int> told;
};

TEST_F(EventTipTest, TheStatuePaysExactlyTwiceItsAwardOnceAndCloses) {
    start({{1, 20}, {2, 10}});
    // Set by hand before the tip opens, so the check at the end proves that closing the tip clears
    // it.
    main->isInOfflinePanel = true;
    const BigInteger award = game->getOffLineGold(1000);
    // With an award of zero the doubled payment would equal no payment, and the gold check below
    // would pass without proving anything.
    ASSERT_GT(award, BigInteger(0));
    const BigInteger gold = game->gold();
    const int windows = main->openWindowCount();
    openTip(TipType::eventStatueTip);
    EXPECT_TRUE(main->havaTip());
    EXPECT_EQ(main->openWindowCount(), windows + 1);
    // The tip opens at 0.35 of its size and has grown to full size 0.45 seconds later.
    EXPECT_FLOAT_EQ(tipScale(), 0.35f);
    EXPECT_EQ(textAt(tip(), "tip/msgTxt"), language(28));
    EXPECT_EQ(textAt(tip(), "tip/earnTxt"), "$" + game->getUnitSpaceString(award, 5));
    EXPECT_EQ(textAt(tip(), "tip/sureButtonVIP/Text"), "VIP 2x");
    EXPECT_EQ(textAt(tip(), "tip/sureButtonVIP/earnbg/earnTxt"),
              game->getUnitOnePointString(award * BigInteger(2)));
    EXPECT_FALSE(shown(tip(), "tip/sureButton"));
    EXPECT_TRUE(shown(tip(), "tip/sureButtonVIP"));
    seconds(0.45);
    EXPECT_FLOAT_EQ(tipScale(), 1.0f);

    const BigInteger exp = game->needExp();
    click(tip(), "tip/sureButtonVIP");
    click(tip(), "tip/sureButtonVIP"); // a second tap before it is gone
    EXPECT_EQ(game->gold(), gold + award * BigInteger(2));
    // One entry after two taps: the second neither pays nor calls back, although the tip is still
    // closing.
    EXPECT_EQ(told, std::vector<int>{5});
    EXPECT_EQ(game->needExp(), exp); // award gold earns no experience
    seconds(0.15);
    EXPECT_FALSE(shown(tip(), "tip"));
    EXPECT_FALSE(main->havaTip());
    EXPECT_FALSE(main->isInOfflinePanel);
    EXPECT_EQ(main->openWindowCount(), windows);
}

TEST_F(EventTipTest, InformationTipsShowNoAmountAndNeverPay) {
    start({{1, 20}});
    // Indexed by the tip type's number: type 0 shows text 23, type 2 shows text 22.
    const int messages[] = {23, 25, 22, 24};
    for (int type = 0; type < 4; ++type) {
        SCOPED_TRACE("tip type " + std::to_string(type));
        // All four types run in one game, so the answer of the previous round has to go first.
        told.clear();
        const BigInteger gold = game->gold();
        openTip(static_cast<TipType>(type));
        EXPECT_EQ(textAt(tip(), "tip/msgTxt"), language(messages[type]));
        EXPECT_EQ(textAt(tip(), "tip/earnTxt"), "");
        EXPECT_EQ(textAt(tip(), "tip/sureButton/Text"), "Sure");
        EXPECT_TRUE(shown(tip(), "tip/sureButton"));
        EXPECT_FALSE(shown(tip(), "tip/sureButtonVIP"));
        EXPECT_FLOAT_EQ(node(tip(), "tip/sureButton")
                            ->GetComponent<eng::ui::RectTransform>()
                            ->anchoredPosition()
                            .x,
                        0.0f);
        click(tip(), "tip/sureButtonVIP"); // hidden, but a stale tap must not pay
        click(tip(), "tip/sureButton");
        // Two taps but a single 0: the hidden button did not call back either.
        EXPECT_EQ(told, std::vector<int>{0});
        seconds(0.15);
        EXPECT_FALSE(shown(tip(), "tip"));
        EXPECT_EQ(game->gold(), gold);
    }
}

TEST_F(EventTipTest, ATipOpenedOverAnotherReplacesItAndItsCallback) {
    start({{1, 20}});
    openTip(TipType::virusAccelerate);
    std::vector<int> second;
    main->openTip(
        TipType::eventStatueTip, [&](int s) { second.push_back(s); }, 1000, "");
    EXPECT_FALSE(shown(tip(), "tip/sureButton"));
    click(tip(), "tip/sureButtonVIP");
    // The replaced tip's callback is dropped, not called with some closing state.
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(second, std::vector<int>{5});

    // A tip opened from the closing one's callback stays up.
    main->openTip(
        TipType::virusAccelerate, [this](int) { openTip(TipType::superAccelerate); }, 1000, "");
    click(tip(), "tip/sureButton");
    // Twice the 0.15 seconds the other tests allow for closing, so a leftover close of the first
    // tip would have hidden the new one by now.
    seconds(0.3);
    EXPECT_TRUE(main->havaTip());
    EXPECT_EQ(textAt(tip(), "tip/msgTxt"), language(24));
}

TEST_F(EventTipTest, OfflineAndLevelUpTipsGoToTheirOwnPanels) {
    start({{1, 20}});
    main->openTip(TipType::offLineTip, {}, 600, "");
    // Opened while the offline panel is up; the checks below expect both panels active together.
    main->openTip(TipType::lvUpTip, {}, 5, "");
    EXPECT_FALSE(main->havaTip());
    EXPECT_FALSE(shown(tip(), "tip"));
    EXPECT_TRUE(main->uIOfflinePanel.get()->gameObject().activeSelf());
    EXPECT_TRUE(main->uILevelUpPanel.get()->gameObject().activeSelf());
}

} // namespace
