// The main screen of the real game scene: its window count and the factory's
// input while windows are up, tip routing, the offline earnings offer, the
// top bar's read-outs and the player level-up from a full bar to the reward.

#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/framework/BaseUI.h"
#include "game/lines/GatherAnimation.h"
#include "game/save/Config.h"
#include "game/ui/GameUIMgr.h"
#include "game/ui/TopPanelUI.h"
#include "game/ui/UILevelUpPanel.h"
#include "game/ui/UIOfflinePanel.h"
#include "tests/lines/GameSceneFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Adds nothing to BaseUI, so whatever the window count and the factory lock do in the test below
// comes from the base class.
class SampleWindow : public CommonWorkFlow::BaseUI {};

// The pointers stay null until start() has run, so a test that reads them or the helpers built on
// them calls start() first. The table test of offlineSecondsToPay does without it, because that
// function is static.
class MainScreenTest : public testing_support::GameSceneFixture {
protected:
    // Returns void because the ASSERT_ macros return from the function they stand in; a failure
    // there leaves start(), not the test that called it.
    void start(int playerLevel = 2) {
        withLines({{1, 5}}, playerLevel);
        startFactory();
        ui = GameUIMgr::getInst();
        ASSERT_NE(ui, nullptr);
        top = ui->uiTopPanel.get();
        levelUp = ui->uILevelUpPanel.get();
        ASSERT_NE(top, nullptr);
        ASSERT_NE(levelUp, nullptr);
        // The fixture's returning player was away since the start of the
        // calendar: the start-up offered the earnings. Put them away, and
        // start the level with an empty bar.
        offeredAtStart = offlineShown();
        // The dialog and its flag are reset together: showOfflineEarn() sets both when it makes an
        // offer, and tests expect to begin with neither.
        ui->uIOfflinePanel.get()->gameObject().SetActive(false);
        ui->isInOfflinePanel = false;
        // needExp counts what is still missing, so maxExp means an empty bar and 0 a full one.
        game->setNeedExp(game->maxExp);
        seconds(0.2);
        // Comes last, so that called() finds what the test itself caused and not the events of the
        // start-up.
        Ports::clearCalls();
    }

    // Enough experience to fill the bar of the current level.
    void fillBar() {
        // addExp() shifts the missing amount, which is why the argument is negative: with 100
        // missing, adding -100 leaves 0, a full bar.
        game->addExp(-game->needExp());
        seconds(0.2);
    }

    // Compares whole entries, arguments included, against the log since it was last cleared; part
    // of an entry does not match.
    static bool called(const std::string& c) {
        const auto& log = Ports::calls();
        return std::find(log.begin(), log.end(), c) != log.end();
    }
    // An unassigned reference yields a marker text, so the comparison fails with a readable
    // message instead of following a null pointer.
    static std::string textOf(const eng::ObjectRef<eng::ui::Text>& ref) {
        return ref.get() ? ref.get()->text() : "<no text>";
    }
    bool levelUpShown() const { return levelUp->gameObject().activeSelf(); }
    bool offlineShown() const { return ui->uIOfflinePanel.get()->gameObject().activeSelf(); }

    // Plain pointers into the scene, looked up by start(); the fixture does not own or delete
    // them.
    GameUIMgr* ui = nullptr;
    TopPanelUI* top = nullptr;
    UILevelUpPanel* levelUp = nullptr;
    // Kept because start() hides the panel before the test body could look at it.
    bool offeredAtStart = false;
};

TEST_F(MainScreenTest, WindowsCountOnTheMainScreenAndHoldTheFactoryWhileUp) {
    start();
    EXPECT_EQ(Ports::mainScreen(), ui);
    EXPECT_EQ(ui->openWindowCount(), 0);

    eng::GameObject& a = world->CreateObject("SetUI");
    // Switched off before the component is added, so neither window is up until SetActive(true)
    // below opens it.
    a.SetActive(false);
    a.AddComponent<SampleWindow>();
    eng::GameObject& b = world->CreateObject("secretUI");
    b.SetActive(false);
    b.AddComponent<SampleWindow>();

    a.SetActive(true);
    b.SetActive(true);
    EXPECT_EQ(ui->openWindowCount(), 2);
    // The count is checked right after SetActive(), but canControl after a few frames, and after
    // half a second once the windows are gone.
    frames(3);
    EXPECT_FALSE(game->canControl);

    a.SetActive(false);
    EXPECT_EQ(ui->openWindowCount(), 1);
    b.SetActive(false);
    EXPECT_EQ(ui->openWindowCount(), 0);
    seconds(0.5);
    EXPECT_TRUE(game->canControl);
}

TEST_F(MainScreenTest, StartUpOffersTheEarningsOfAReturningPlayer) {
    start();
    EXPECT_TRUE(offeredAtStart);
    // Making the offer uses up both counters, and hiding the panel in start() does not bring them
    // back.
    EXPECT_EQ(game->offLineSecond, 0);
    EXPECT_EQ(game->offLineBuffSecond, 0);
}

TEST_F(MainScreenTest, TipsGoToTheirDialogs) {
    start();
    // A tip that belongs to neither dialog leaves both hidden, which shows that the dialogs below
    // open because of their own type.
    ui->openTip(TipType::virusAccelerate, {}, 30, "");
    EXPECT_FALSE(levelUpShown());
    EXPECT_FALSE(offlineShown());

    ui->openTip(TipType::lvUpTip, {}, 30, "");
    EXPECT_TRUE(levelUpShown());
    // The third argument is a length of time in seconds: 30 becomes the offline gold of 30
    // seconds.
    EXPECT_EQ(levelUp->goldNum, game->getOffLineGold(30));
    EXPECT_FALSE(offlineShown());

    ui->openTip(TipType::offLineTip, {}, 600, "");
    EXPECT_TRUE(offlineShown());
}

TEST_F(MainScreenTest, RewardAnimationsFlyTheirCoinsAndCallBackForEach) {
    start();
    int money = 0, diamonds = 0;
    ui->PlayMoneyAnimation({540, 1800}, [&] { ++money; });
    ui->PlayDiamondAnimation({300, 1800}, [&] { ++diamonds; });
    // Nothing to count here: the flight has to run to its end without a function to call.
    ui->PlayProfitAnimation({800, 1800}); // without a callback
    seconds(4);
    // The callback runs once per coin, not once per animation, so a caller that pays in it must
    // split the sum by kCoins.
    EXPECT_EQ(money, GatherAnimationController::kCoins);
    EXPECT_EQ(diamonds, GatherAnimationController::kCoins);
}

TEST_F(MainScreenTest, OfflineSecondsPaidFromAMinuteAwayCappedByTheLimit) {
    struct Case {
        int away, withBonus, limit;
        // Empty means that no offer is made, which is different from an offer of 0 seconds.
        std::optional<int> paid;
    };
    // The real absence decides and the bonus time is what gets paid. 59 s away pays nothing even
    // with 500 s of bonus time. 86400 s away is not over the limit, so the full 90000 is paid; one
    // second more and the payment drops to the limit, 86400.
    for (const Case& c :
         {Case{59, 500, 86400, std::nullopt}, Case{0, 0, 86400, std::nullopt},
          Case{60, 60, 86400, 60}, Case{60, 95, 86400, 95}, Case{86400, 90000, 86400, 90000},
          Case{86401, 90000, 86400, 86400}, Case{200000, 900000, 7200, 7200}}) {
        SCOPED_TRACE(std::to_string(c.away) + " s away");
        EXPECT_EQ(GameUIMgr::offlineSecondsToPay(c.away, c.withBonus, c.limit), c.paid);
    }
}

TEST_F(MainScreenTest, OfflineEarningsOfferedOnlyAfterAMinuteAway) {
    start();
    ASSERT_FALSE(offlineShown());
    // One second short of the minute, with bonus time far above it: the bonus time must not open
    // the offer.
    game->offLineSecond = 59;
    game->offLineBuffSecond = 500;
    ui->showOfflineEarn(false);
    EXPECT_FALSE(offlineShown());
    EXPECT_FALSE(ui->isInOfflinePanel);
    EXPECT_EQ(game->offLineSecond, 59); // kept for a later, longer absence
    EXPECT_FALSE(called("designEvent(OffLine_IsVIP_Appear)"));

    game->offLineSecond = 60;
    game->offLineBuffSecond = 75;
    ui->showOfflineEarn(false);
    EXPECT_TRUE(offlineShown());
    EXPECT_TRUE(ui->isInOfflinePanel);
    // Cleared as the panel opens, not when the player collects, so the same absence cannot be
    // offered twice.
    EXPECT_EQ(game->offLineSecond, 0);
    EXPECT_EQ(game->offLineBuffSecond, 0);
    EXPECT_TRUE(called("designEvent(OffLine_IsVIP_Appear)"));
}

TEST_F(MainScreenTest, TopBarShowsMoneyDiamondsProfitAndLevel) {
    // A level other than the default 2, so the label has to come from the game's state.
    start(7);
    struct Case {
        const char* gold;
        const char* shown;
    };
    // The unit changes at every factor of 1000, and the decimals are cut, not rounded: 1234567
    // gives 1.234M where rounding would give 1.235M. Trailing zeros are dropped, as in 1.5K. After
    // M the units turn to letter pairs, aa at 10^15 and ab at 10^18.
    for (const Case& c :
         {Case{"0", "$0"}, Case{"999", "$999"}, Case{"1500", "$1.5K"}, Case{"1234567", "$1.234M"},
          Case{"1000000000000000", "$1aa"}, Case{"123456789012345678901", "$123.456ab"}}) {
        game->setGold(BigInteger(c.gold));
        seconds(0.15);
        EXPECT_EQ(textOf(top->goldUnitTxt), c.shown) << c.gold;
    }

    EXPECT_EQ(textOf(top->lvTxt), "7");
    EXPECT_EQ(textOf(top->ProfitText), "100%");
    Config::CurrentDiamond = 42;
    // A fraction on top of the basic 100%: 0.25 reads as 125%.
    Config::CurrentProfit = 0.25f;
    // These two read-outs get a longer wait than the 0.15 s that is enough for the gold.
    seconds(1.1);
    EXPECT_EQ(textOf(top->DiamondText), "42");
    EXPECT_EQ(textOf(top->ProfitText), "125%");
}

TEST_F(MainScreenTest, FullBarLightsTheLevelUpButtonWhichOpensTheRewardThatCollectPays) {
    start(2);
    EXPECT_FALSE(top->upButtonUsable());
    EXPECT_FALSE(top->shineShown());
    fillBar();
    ASSERT_TRUE(top->upButtonUsable());
    EXPECT_TRUE(top->shineShown());
    EXPECT_FLOAT_EQ(top->bar.get()->fillAmount(), 1.0f);
    EXPECT_TRUE(called("designEvent(PlayerLvUp_btn_Appear)"));

    // invoke() runs the listeners directly, without a touch, so the press itself is not tested
    // here.
    top->upBtn.get()->onClick.invoke();
    EXPECT_EQ(game->level, 3);
    EXPECT_EQ(textOf(top->lvTxt), "3");
    EXPECT_FALSE(top->upButtonUsable());
    EXPECT_FALSE(top->shineShown());
    EXPECT_TRUE(called("faceBookEvent({\"type\":level,\"level\":3}, 3)"));
    EXPECT_TRUE(called("designEvent(PlayerLvUp_IsVIP_Appear)"));

    ASSERT_TRUE(levelUpShown());
    const BigInteger reward = game->getOffLineGold(30);
    // With a reward of 0 the payout checks below would hold even if nothing were paid.
    ASSERT_GT(reward, BigInteger(0));
    EXPECT_EQ(levelUp->goldNum, reward);
    EXPECT_EQ(textOf(levelUp->moneyText), "$" + game->getUnitSpaceString(reward, 5));
    // The dialog holds the single reward in goldNum and multiplies it per button: two times for
    // collecting, ten times for the video.
    EXPECT_EQ(textOf(levelUp->collectButtonText),
              game->getUnitOnePointString(reward * BigInteger(2)));
    EXPECT_EQ(textOf(levelUp->adsButtonText), game->getUnitOnePointString(reward * BigInteger(10)));
    EXPECT_EQ(textOf(levelUp->buttonText2), "x10");
    EXPECT_TRUE(levelUp->VIPObj1.get()->activeSelf());

    // Both values are taken before the click, because collecting changes gold and missing
    // experience in one go.
    const BigInteger goldBefore = game->gold();
    const BigInteger needBefore = game->needExp();
    levelUp->collectButton.get()->onClick.invoke();
    EXPECT_FALSE(levelUpShown());
    EXPECT_EQ(game->gold(), goldBefore + reward * BigInteger(2));
    EXPECT_EQ(game->needExp(),
              needBefore - reward * BigInteger(2)); // the reward counts as experience
    EXPECT_TRUE(called("designEvent(PlayerLvUp_IsVIP_1Click)"));
}

TEST_F(MainScreenTest, LevelUpRewardIsThirtySecondsUpToLevelThreeThenFifteen) {
    for (auto [from, secondsPaid] :
         {std::pair{1, 30}, std::pair{2, 30}, std::pair{3, 15}, std::pair{9, 15}}) {
        SCOPED_TRACE(from);
        // The function takes the level just reached, hence from + 1: going from 2 to 3 pays 30
        // seconds, from 3 to 4 pays 15.
        EXPECT_EQ(TopPanelUI::levelUpAwardSeconds(from + 1), secondsPaid);
    }
    start(3);
    fillBar();
    top->upBtn.get()->onClick.invoke();
    ASSERT_EQ(game->level, 4);
    EXPECT_EQ(levelUp->goldNum, game->getOffLineGold(15));
}

TEST_F(MainScreenTest, VideoRewardPaysTenTimesOnceAndNothingWithoutAVideo) {
    start(2);
    fillBar();
    top->upBtn.get()->onClick.invoke();
    ASSERT_TRUE(levelUpShown());
    frames(1);
    EXPECT_FALSE(levelUp->adsButton.get()->interactable()); // no video in the scene

    const BigInteger goldBefore = game->gold();
    // Called directly, past the disabled button, to show that the handler itself neither pays nor
    // closes the dialog without a video.
    levelUp->OnAdsButtonClick();
    EXPECT_TRUE(levelUpShown());
    EXPECT_EQ(game->gold(), goldBefore);

    // Read before the payout, so that both checks below use the same amount whatever happens to
    // goldNum.
    const BigInteger reward = levelUp->goldNum;
    levelUp->OnAdsWatched();
    EXPECT_FALSE(levelUpShown());
    EXPECT_EQ(game->gold(), goldBefore + reward * BigInteger(10));
    EXPECT_TRUE(called("designEvent(PlayerLvUpe_NotVIP_2Click_Ads)"));
    // The dialog is already closed and paid, so the total must stay at ten times the reward, not
    // twenty.
    levelUp->OnAdsWatched(); // a late second answer
    EXPECT_EQ(game->gold(), goldBefore + reward * BigInteger(10));
}

TEST_F(MainScreenTest, LevelUpDialogHoldsTheFactoryWhileUp) {
    start(2);
    ui->openTip(TipType::lvUpTip, {}, 30, "");
    frames(1);
    EXPECT_FALSE(game->canControl);
    levelUp->OnCollectButtonClick();
    seconds(0.5);
    EXPECT_TRUE(game->canControl);
}

TEST_F(MainScreenTest, LastLevelFullBarNeverLightsTheButton) {
    start(2);
    // Makes the current level the last one, so a full bar has nowhere to lead.
    game->maxLevel = game->level;
    fillBar();
    EXPECT_TRUE(top->upButtonShown());
    EXPECT_FALSE(top->upButtonUsable());
    // Invoked although the button is unusable: the click handler has to refuse on its own as well.
    top->upBtn.get()->onClick.invoke();
    EXPECT_EQ(game->level, 2);
    EXPECT_FALSE(levelUpShown());
}

TEST_F(MainScreenTest, FreeExperienceOfferedFromLevelTwelveEveryFourthLevelAndFillsTheBar) {
    start(2);
    // The filled share from which the offer may appear. The loop tests it with an empty bar, 0,
    // and a half full one, 0.5.
    top->canAdsBarCount = 0.3f;
    struct Case {
        int level;
        bool offered;
    };
    // Offered from level 12 on when the level divides by 4: 8 is too low, 13 does not divide, 12
    // and 16 qualify. The list ends on an offered level because the clicks after the loop need the
    // button to be showing.
    for (const Case& c :
         {Case{8, false}, Case{12, true}, Case{13, false}, Case{16, true}, Case{12, true}}) {
        SCOPED_TRACE(c.level);
        game->level = c.level;
        game->setNeedExp(game->maxExp); // empty: never offered
        seconds(0.2);
        EXPECT_FALSE(top->freeExpShown());
        game->setNeedExp(game->maxExp / BigInteger(2)); // past the threshold, short of full
        seconds(0.2);
        EXPECT_EQ(top->freeExpShown(), c.offered);
        // The two buttons share one place: while the offer is up the level-up button is hidden,
        // and the other way round.
        EXPECT_EQ(top->upButtonShown(), !c.offered);
    }
    EXPECT_TRUE(called("designEvent(FreeExp_IconAppear)"));
    const auto* label =
        top->adsUpBtn.get()->gameObject().Find("Text")->GetComponent<eng::ui::Text>();
    EXPECT_EQ(label->text(), "Free EXP VIP");
    EXPECT_FALSE(top->adsUpBtn.get()->gameObject().Find("Image")->activeSelf());

    // The click brings back the level-up button at once, but it stays unusable until the fill,
    // marked by adsUping, has finished.
    top->adsUpBtn.get()->onClick.invoke();
    EXPECT_FALSE(top->freeExpShown());
    EXPECT_TRUE(top->upButtonShown());
    EXPECT_FALSE(top->upButtonUsable());
    EXPECT_TRUE(top->adsUping);
    seconds(0.4);
    EXPECT_FALSE(top->upButtonUsable()); // still filling
    EXPECT_FALSE(top->freeExpShown());
    seconds(1.5);
    EXPECT_FALSE(top->adsUping);
    EXPECT_EQ(game->needExp(), BigInteger(0));
    EXPECT_TRUE(top->upButtonUsable());
}

TEST_F(MainScreenTest, FreeExperienceFillEndsWhenLessThanFiftyIsMissing) {
    start(12);
    // BigInteger holds whole numbers, so a remainder as small as 7 cannot be divided into many
    // steps above zero. The fill must still arrive at exactly 0 and clear adsUping.
    game->setNeedExp(BigInteger(7));
    top->barTween();
    seconds(0.5);
    EXPECT_FALSE(top->adsUping);
    EXPECT_EQ(game->needExp(), BigInteger(0));
}

} // namespace
