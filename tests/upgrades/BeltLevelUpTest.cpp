// The line level-up panel in the running game: buying levels spends exactly
// their price and refreshes the line, refused purchases change nothing, the
// multi-level offer near the top, and the rebirth at level 100.

#include "game/lines/BeltScroll.h"
#include "game/lines/Pai.h"
#include "game/save/Config.h"
#include "tests/upgrades/UpgradeSceneFixture.h"

namespace {

using upgrades_test::UpgradeSceneFixture;

// Every test prepares the lines, starts the game and then opens the panel of one line. Gold is set
// before the panel opens, or followed by updateUI(), because the buttons' state is read from what
// the panel last showed. Results are checked in the saved record, in the gold or diamonds and on
// the line itself, so a purchase that reaches only some of them fails.
class BeltLevelUpTest : public UpgradeSceneFixture {
protected:
    // Gives the live record, so a value read after a click is the current one. The line must
    // already have a record, because the pointer is followed unchecked.
    EngineInfo& record(int id) { return *game->getEngineInfo(id); }
    // Reads the number on the line's own button in the scene, not the panel's text, to show that a
    // purchase refreshed the line too.
    std::string lineLevelNumber(int id) {
        eng::GameObject* n =
            line(id).engineUI.get()->gameObject().Find("LevelButton/BeltUpBtn/lvNum");
        return n->GetComponent<eng::ui::Text>()->text();
    }
};

TEST_F(BeltLevelUpTest, OneAndFiveLevelsCostExactlyTheirPriceAndRefreshTheLine) {
    withLines({{1, 10}, {2, 3}}, 10);
    startWithRebirth();
    const BigInteger one = price(2, 3);
    // Priced from level 4, because the single level is bought first: these five steps lead from 4
    // to 9. The spare 7 gold shows that exactly the price is taken.
    const BigInteger five = priceOf(2, 4, 5);
    const BigInteger spare(7);
    game->setGold(one + five + spare);
    openPanel(2);
    EXPECT_TRUE(shown("bg"));
    EXPECT_EQ(textAt("bg/lvText"), "LV 3");
    EXPECT_EQ(textAt("bg/upButton/goldText"), "$" + game->getUnitOnePointString(one));

    click("bg/upButton");
    EXPECT_EQ(record(2).lv, 4);
    EXPECT_EQ(game->gold(), five + spare);
    EXPECT_EQ(callbacks, "1");
    EXPECT_EQ(lineLevelNumber(2), "4");
    EXPECT_EQ(line(2).sellPrice, game->getSellPrice(2, 4, 0));

    ASSERT_TRUE(clickable("bg/upButtonMore"));
    EXPECT_EQ(textAt("bg/upButtonMore/Text (1)"), "+5");
    EXPECT_EQ(textAt("bg/upButtonMore/goldText"), "$" + game->getUnitOnePointString(five));
    click("bg/upButtonMore");
    EXPECT_EQ(record(2).lv, 9);
    EXPECT_EQ(game->gold(), spare);
    // One mark is added per purchase, not per level, so five levels at once add a single "1".
    EXPECT_EQ(callbacks, "11");
    EXPECT_EQ(lineLevelNumber(2), "9");
    EXPECT_EQ(line(2).sellPrice, game->getSellPrice(2, 9, 0));
    // The panel compares the level just reached, 9, with the next one, 10.
    EXPECT_EQ(textAt("bg/item1/fromLvText"), std::to_string(game->getProductivity(9)));
    EXPECT_EQ(textAt("bg/item2/toLvText"), std::to_string(game->getPenZuiNum(10)));
}

TEST_F(BeltLevelUpTest, PurchasesWithoutEnoughGoldChangeNothing) {
    withLines({{1, 10}, {2, 60}}, 10);
    startWithRebirth();
    // Gold for exactly four of the next five levels: one level is fine, five are not.
    const BigInteger four = priceOf(2, 60, 4);
    game->setGold(four);
    openPanel(2);
    EXPECT_TRUE(clickable("bg/upButton"));
    EXPECT_FALSE(clickable("bg/upButtonMore"));
    // Four levels are affordable, yet the offer stays at five: this far below level 100 it does
    // not shrink to what the gold covers.
    EXPECT_EQ(textAt("bg/upButtonMore/Text (1)"), "+5");
    click("bg/upButtonMore");
    EXPECT_EQ(record(2).lv, 60);
    EXPECT_EQ(game->gold(), four);
    EXPECT_EQ(callbacks, "");

    // One gold short of a single level, the closest case that must still be refused.
    game->setGold(price(2, 60) - BigInteger(1));
    // Changing the gold does not redraw the open panel here, so it is refreshed before the button
    // is checked.
    panel().updateUI();
    EXPECT_FALSE(clickable("bg/upButton"));
    click("bg/upButton");
    click("bg/upButtonMore");
    EXPECT_EQ(record(2).lv, 60);
    EXPECT_EQ(game->gold(), price(2, 60) - BigInteger(1));
    EXPECT_EQ(callbacks, "");
    EXPECT_EQ(lineLevelNumber(2), "60");
}

TEST_F(BeltLevelUpTest, NearTheTopTheOfferShrinksToTheAffordableLevels) {
    struct Case {
        int affordable;
        const char* label;
        bool clickable;
        // How many levels the shown price covers. With nothing affordable the label still says
        // "+5", but the price is for the three levels left between 97 and 100.
        int pricedLevels;
    };
    withLines({{1, 10}, {2, 97}}, 10);
    startWithRebirth();
    // The order matters: the last case leaves gold for exactly three levels and the panel open,
    // which the click after the loop uses to reach 100 with no gold left.
    for (const Case& c :
         {Case{2, "+2", true, 2}, Case{0, "+5", false, 3}, Case{3, "+3", true, 3}}) {
        SCOPED_TRACE(c.affordable);
        game->setGold(priceOf(2, 97, c.affordable));
        openPanel(2);
        EXPECT_EQ(textAt("bg/upButtonMore/Text (1)"), c.label);
        EXPECT_EQ(clickable("bg/upButtonMore"), c.clickable);
        EXPECT_EQ(textAt("bg/upButtonMore/goldText"),
                  "$" + game->getUnitOnePointString(priceOf(2, 97, c.pricedLevels)));
    }
    // Buying the levels that reach 100 closes the panel (no rebirth done yet).
    click("bg/upButtonMore");
    EXPECT_EQ(record(2).lv, 100);
    EXPECT_EQ(game->gold(), BigInteger(0));
    EXPECT_FALSE(panel().gameObject().activeSelf());
}

TEST_F(BeltLevelUpTest, AWatchedVideoTakesLevel95To100AndThenARebirthPaysOff) {
    withLines({{1, 10}, {2, 10}, {3, 10}, {4, 10}, {5, 95}, {6, 10}, {7, 10}}, 30);
    startWithRebirth();
    // The video level-up of the offer dialog: ten levels, capped at 100.
    BeltScroll::getInst()->ADSUpgrade(5);
    EXPECT_EQ(record(5).lv, 95) << "nothing before the video was watched";
    watchVideo();
    EXPECT_EQ(record(5).lv, 100);
    EXPECT_EQ(lineLevelNumber(5), "100");
    EngineUI& ui5 = *line(5).engineUI.get();
    EXPECT_TRUE(ui5.rebirthOffered());
    EXPECT_TRUE(ui5.levelButtonLit());

    // Taken before the rebirth raises the global scale, as the base for the expected price. There
    // the multiplications come before the division by 100, so whole-number rounding happens only
    // once: a base of 50 gives 50 * 4 * 102 / 100 = 204.
    const BigInteger before = game->getSellPrice(5, 1, 0);
    openPanel(5);
    EXPECT_FALSE(shown("bg/upButton"));
    ASSERT_TRUE(shown("bg/rebirthBG"));
    EXPECT_TRUE(clickable("bg/rebirthBG/rebirthButton"));
    EXPECT_EQ(node("bg/rebirthBG/rebirthButton/Pai")->GetComponent<Pai>()->shown(), 1);
    // Two taps start two videos; only the first one watched rebirths the line.
    click("bg/rebirthBG/rebirthButton");
    click("bg/rebirthBG/rebirthButton");
    // Starting the videos changes nothing; the rebirth waits until one has been watched.
    EXPECT_EQ(record(5).rebirthLv, 0);
    watchVideo();
    watchVideo();
    EXPECT_EQ(record(5).lv, 1);
    EXPECT_EQ(record(5).rebirthLv, 1);
    EXPECT_EQ(game->globalSellScale, 102);
    // x4 for the line's own rebirth, +2 % for every line.
    EXPECT_EQ(game->getSellPrice(5, 1, 1),
              before * BigInteger(4) * BigInteger(102) / BigInteger(100));
    EXPECT_EQ(line(5).sellPrice, game->getSellPrice(5, 1, 1));
    EXPECT_EQ(line(3).sellPrice, game->getSellPrice(3, 10, 0));
    EXPECT_EQ(lineLevelNumber(5), "1");
    // The video button went at level 100 and stays away until the next start.
    ui5.updateUI();
    EXPECT_FALSE(ui5.gameObject().Find("LevelButton/AdsUpBtn")->activeSelf());
    // Two videos were watched, but only the one that caused the rebirth called back.
    EXPECT_EQ(callbacks, "1");
    EXPECT_EQ(textAt("TopPanel/ProfitInfo/Text"), "102%");
    EXPECT_TRUE(shown("bg/upButton"));
}

TEST_F(BeltLevelUpTest, DiamondRebirthNeedsFiveDiamonds) {
    withLines({{1, 10}, {2, 100}, {3, 10}, {4, 10}}, 30);
    startWithRebirth();
    Config::CurrentDiamond = 4;
    openPanel(2);
    ASSERT_TRUE(shown("bg/rebirthBG"));
    click("bg/rebirthBG/DiamondButton");
    EXPECT_EQ(record(2).lv, 100);
    EXPECT_EQ(Config::CurrentDiamond, 4);
    EXPECT_EQ(game->globalSellScale, 100);

    // The panel is not refreshed in between, so the click itself has to look at the current number
    // of diamonds.
    Config::CurrentDiamond = 5;
    click("bg/rebirthBG/DiamondButton");
    EXPECT_EQ(record(2).lv, 1);
    EXPECT_EQ(record(2).rebirthLv, 1);
    EXPECT_EQ(Config::CurrentDiamond, 0);
    EXPECT_EQ(game->globalSellScale, 102);
}

struct RebirthCase {
    const char* what;
    int newest; // lines 1 to newest unlocked; line 3 is at level 100
    int rebirthLv;
    // What the panel shows in place of the upgrade: the rebirth offer, the tip to wait or the max
    // button. Each case expects exactly one of them.
    bool rebirth, tip, max;
};

class RebirthOfferTest : public BeltLevelUpTest,
                         public ::testing::WithParamInterface<RebirthCase> {};

TEST_P(RebirthOfferTest, WaitsForTwoFurtherLinesAndStopsAfterThree) {
    const RebirthCase& c = GetParam();
    std::vector<testing_support::LineSetup> lines;
    for (int id = 1; id <= c.newest; ++id)
        lines.push_back({id, id == 3 ? 100 : 10, id == 3 ? c.rebirthLv : 0});
    withLines(lines, 30);
    startWithRebirth();
    openPanel(3);
    EXPECT_EQ(shown("bg/rebirthBG"), c.rebirth);
    EXPECT_EQ(shown("bg/canNotRebirthTip"), c.tip);
    EXPECT_EQ(shown("bg/maxButton"), c.max);
    EXPECT_FALSE(clickable("bg/maxButton"));
    if (c.tip) {
        EXPECT_EQ(textAt("bg/canNotRebirthTip/resetTips"), data->getLanguageTxt(88) + "20");
    }
    // The line's own display must agree with the panel on whether a rebirth is offered.
    EXPECT_EQ(line(3).engineUI.get()->rebirthOffered(), c.rebirth);
    // A tap that reaches a hidden rebirth button anyway does nothing.
    Config::CurrentDiamond = 50;
    // With 50 diamonds in hand, a refusal can come only from the rebirth rules. The case with two
    // rebirths ends at level 1 with three; the others stay at level 100 with their count
    // unchanged.
    click("bg/rebirthBG/DiamondButton");
    EXPECT_EQ(record(3).lv, c.rebirth ? 1 : 100);
    EXPECT_EQ(record(3).rebirthLv, c.rebirthLv + (c.rebirth ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Cases, RebirthOfferTest,
                         ::testing::Values(RebirthCase{"one line above", 4, 0, false, true, false},
                                           RebirthCase{"two lines above", 5, 2, true, false, false},
                                           RebirthCase{"three rebirths", 5, 3, false, false,
                                                       true}));

TEST_F(BeltLevelUpTest, WithTheRebirthSwitchOffLevel100OnlyShowsMax) {
    withLines({{1, 10}, {2, 100}, {3, 10}, {4, 10}}, 30);
    startWithRebirth(false);
    openPanel(2);
    EXPECT_FALSE(shown("bg/rebirthBG"));
    EXPECT_TRUE(shown("bg/maxButton"));
    EngineUI& lineUi = *line(2).engineUI.get();
    EXPECT_FALSE(lineUi.levelButtonLit());
    eng::GameObject* caption = lineUi.gameObject().Find("LevelButton/BeltUpBtn/Text");
    EXPECT_EQ(caption->GetComponent<eng::ui::Text>()->text(), data->getLanguageTxt(4));
}

} // namespace
