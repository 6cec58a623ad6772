// The line panel's buttons in the running game: the level button lit or
// greyed by the gold, opening the level-up panel, the video button, the
// rebirth plates at level 100, and the free level-ups of the offer dialog.

#include "game/lines/BeltScroll.h"
#include "game/lines/Pai.h"
#include "tests/upgrades/UpgradeSceneFixture.h"

namespace {

using upgrades_test::UpgradeSceneFixture;

class LinePanelButtonsTest : public UpgradeSceneFixture {
protected:
    EngineUI& ui(int id) { return *line(id).engineUI.get(); }
    eng::GameObject* at(int id, const char* path) { return ui(id).gameObject().Find(path); }
    bool adsShown(int id) { return at(id, "LevelButton/AdsUpBtn")->activeSelf(); }
    bool adsClickable(int id) {
        return at(id, "LevelButton/AdsUpBtn")->GetComponent<eng::ui::Button>()->interactable();
    }
};

TEST_F(LinePanelButtonsTest, LevelButtonLightsWithTheGoldAndOpensTheLevelUpPanel) {
    withLines({{1, 10}, {2, 4}}, 10);
    startWithRebirth();
    game->setGold(price(2, 4) - BigInteger(1));
    ui(2).updateUI();
    EXPECT_FALSE(ui(2).levelButtonLit());
    const auto* caption = at(2, "LevelButton/BeltUpBtn/Text")->GetComponent<eng::ui::Text>();
    EXPECT_FLOAT_EQ(caption->color().r, EngineUI::kGrey);

    game->setGold(price(2, 4));
    seconds(0.4); // the panel's own refresh
    EXPECT_TRUE(ui(2).levelButtonLit());
    EXPECT_FLOAT_EQ(caption->color().r, 1.0f);

    at(2, "LevelButton/BeltUpBtn")->GetComponent<eng::ui::Button>()->onClick.invoke();
    EXPECT_TRUE(panel().gameObject().activeSelf());
    EXPECT_EQ(panel().engineId, 2);
    EXPECT_EQ(GameUIMgr::getInst()->openWindowCount(), 1);
    panel().close();
    EXPECT_EQ(GameUIMgr::getInst()->openWindowCount(), 0);
}

TEST_F(LinePanelButtonsTest, VideoButtonFollowsTheVideoAndNeverShowsOnLine1OrAt100) {
    withLines({{1, 10}, {2, 10}, {3, 100}}, 10);
    startWithRebirth();
    EXPECT_FALSE(adsShown(1));
    EXPECT_FALSE(adsShown(3));
    ASSERT_TRUE(adsShown(2));
    EXPECT_TRUE(adsClickable(2));
    videoReady = false;
    ui(2).updateUI();
    EXPECT_FALSE(adsClickable(2));
    // Through the offer dialog without a video: nothing happens.
    BeltScroll::getInst()->ADSUpgrade(2);
    EXPECT_EQ(videosShown, 0);
    EXPECT_EQ(game->getEngineInfo(2)->lv, 10);
}

TEST_F(LinePanelButtonsTest, DiamondLevelUpGivesTenLevelsCappedAt100) {
    withLines({{1, 10}, {2, 1}, {3, 95}}, 10);
    startWithRebirth();
    const BigInteger gold(123);
    game->setGold(gold);
    BeltScroll::getInst()->DiamondUpgrade(2);
    BeltScroll::getInst()->DiamondUpgrade(3);
    EXPECT_EQ(game->getEngineInfo(2)->lv, 11);
    EXPECT_EQ(game->getEngineInfo(3)->lv, 100);
    EXPECT_EQ(game->gold(), gold) << "the levels are free; the dialog takes the diamonds";
    BeltScroll::getInst()->DiamondUpgrade(3);
    EXPECT_EQ(game->getEngineInfo(3)->lv, 100);
}

TEST_F(LinePanelButtonsTest, AtLevel100TheNextRebirthPlateShowsOnceTwoFurtherLinesAreOpen) {
    // Line 5 at 100 with two rebirths, newest line 6: no rebirth yet.
    std::vector<testing_support::LineSetup> lines;
    for (int id = 1; id <= 6; ++id)
        lines.push_back({id, id == 5 ? 100 : 10, id == 5 ? 2 : 0});
    withLines(lines, 30);
    startWithRebirth();
    ui(5).updateUI();
    Pai* next = ui(5).nextPar.get();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(ui(5).levelButtonLit());
    EXPECT_FALSE(next->gameObject().activeSelf());
    EXPECT_EQ(ui(5).curPai.get()->shown(), 2);

    // Line 7 opens: the rebirth is offered, with plate 3 as the next one.
    game->createEngineInfo(7)->state = kEngineStateUnlocked;
    BeltScroll::getInst()->unlockEngine(7, line(7).openLv);
    ASSERT_EQ(game->maxUnlockEngineID, 7);
    ui(5).updateUI();
    EXPECT_TRUE(ui(5).levelButtonLit());
    EXPECT_TRUE(next->gameObject().activeSelf());
    EXPECT_EQ(next->shown(), 3);
    EXPECT_EQ(ui(5).curPai.get()->shown(), 2);
}

} // namespace
