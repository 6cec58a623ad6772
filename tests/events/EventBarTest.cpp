// The event bar on the real main screen: when random events are offered,
// what claiming them does to the factory and when that is undone, the tiles'
// countdown and layout, the sale-boost button and buffs across a restart.

#include "engine/ui/RectTransform.h"
#include "game/data/GameDataMgr.h"
#include "game/effects/PostEffects.h"
#include "game/ui/UIOfflinePanel.h"
#include "tests/events/EventSceneFixture.h"

#include <functional>

namespace events_test {
namespace {

using T = gameEventType;

// Drives the event bar through simulated play and checks what the player sees against what the
// factory does. A test starts the scene with startBar(), lets time pass with seconds(), then
// compares the tiles, the buff records in game->buffLst and the scales on the lines. Buffs get in
// by three ways: claimed in the offer dialog, added straight to the bar, or handed to startBar()
// as left over from an earlier session. Countdowns run in whole seconds, so checks sit a fraction
// of a second to either side of a change. Tests that need several scenes call restart() between
// them.
class EventBarTest : public EventSceneFixture {
protected:
    BeltScroll& lines() { return *BeltScroll::getInst(); }
    // Claims an event through the offer dialog, as its accept button does.
    void claim(T type) {
        // The accept step takes no type, so the dialog has to be opened for one first. Going
        // straight to the dialog leaves out the bar's icon, its waiting time and any video.
        offers().OnShow(type, -1);
        offers().OnAdsButtonClick();
    }
    // Gives the bloom effect for true and the radial blur for false, or null without the camera,
    // so callers test the pointer before enabled(). The cast gives both branches of the
    // conditional a common pointer type.
    eng::Component* effect(bool bloom) {
        eng::GameObject* camera = world->Find("FactoryCamera");
        if (!camera) return nullptr;
        return bloom ? static_cast<eng::Component*>(camera->GetComponent<BloomEffect>())
                     : camera->GetComponent<RadialBlurEffect2>();
    }
};

TEST_F(EventBarTest, AnOfferComesAfterTheFirstWaitAndDrainsInTenSeconds) {
    startBar();
    // The two checks, at 29.5 and 30.5 seconds, bracket a first wait of 30 seconds.
    seconds(29.5);
    EXPECT_FALSE(offerShown());
    seconds(1.0);
    ASSERT_TRUE(offerShown());
    const T type = bar().curEventType;
    EXPECT_TRUE(type == T::mysteriousGift || type == T::superAccelerate ||
                type == T::mysteriousStatue)
        << static_cast<int>(type);
    EXPECT_TRUE(sent("RandomEvent" + std::to_string(static_cast<int>(type)) + "_IconAppear"));
    EXPECT_TRUE(bar().havaNoUseBuff());
    EXPECT_FALSE(shown("eventBtn/Image")) << "three lines: no video badge";
    auto* fill = node("eventBtn/eventBar")->GetComponent<eng::ui::Image>();
    seconds(5.0);
    // The offer came at about 30 seconds and it is now 35.5, so 5.5 of its ten seconds are gone
    // and 0.45 of the bar is left.
    EXPECT_NEAR(fill->fillAmount(), 0.45f, 0.03f);
    seconds(5.0);
    EXPECT_FALSE(offerShown()) << "gone once the bar is empty";
    // The next one waits the pause between offers.
    seconds(88.0);
    EXPECT_FALSE(offerShown());
    seconds(2.0);
    EXPECT_TRUE(offerShown());
}

TEST_F(EventBarTest, NoOfferWhileABoostIsAvailableOrRunningOrBeforeTheTutorialEnds) {
    struct Case {
        const char* why;
        int guideIndex;
        int level;
        std::function<void()> before;
    };
    // Each case spoils the conditions in one way and leaves the rest as they should be, with guide
    // step 5 and level 8 as the good values.
    const Case cases[] = {
        {"daily VIP boosts left", 5, 8, [] { Config::subscribedCount = 3; }},
        {"VIP boost button on screen", 5, 8, [this] { node("VipBoostButton")->SetActive(true); }},
        {"super acceleration running", 5, 8, [this] { bar().setSuperAccelerate(60.0f); }},
        {"no video after two claims", 5, 8,
         [this] {
             videoReady = false;
             game->useBuffNum = 2;
         }},
        {"below level 5", 5, 4, [] {}},
        {"tutorial not at its event step", 3, 8, [] {}},
        {"tutorial long past", 10, 8, [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        startBar(c.guideIndex, {}, 0, c.level);
        // Runs after startBar() because some of the changes act on the live bar and screen, yet
        // well before the first offer would be due.
        c.before();
        seconds(31.0);
        EXPECT_FALSE(offerShown());
        restart();
    }
}

TEST_F(EventBarTest, TheTutorialsEventStepOffersASuperAccelerationAfterFifteenSeconds) {
    startBar(4);
    seconds(15.2);
    ASSERT_TRUE(offerShown());
    // An ordinary offer is one of three kinds; the tutorial's is fixed, and comes after half the
    // usual wait.
    EXPECT_EQ(bar().curEventType, T::superAccelerate);
    EXPECT_FALSE(Config::isInGuide);
}

// Each buff kind changes the whole factory while its tile runs and gives the
// change back on the second the tile ends.
TEST_F(EventBarTest, EachBuffChangesTheFactoryUntilItsTileRunsOut) {
    struct Case {
        T type;
        int seconds;
        std::function<bool()> applied;
    };
    const Case cases[] = {
        {T::virusAccelerate, 60,
         [this] {
             Engine& l = line(3);
             return l.tmpbeltSpeedNum == 8.0f && l.tmpGearSpeedNum == 7.0f &&
                    l.tmpBottomMoveSpeedNum == 10.0f && line(1).tmpbeltSpeedNum == 8.0f;
         }},
        {T::productivityAccelerate, 30,
         [this] {
             return line(1).productivityScale == 620.0f && line(3).productivityScale == 620.0f;
         }},
        {T::mysteriousGift, 60, [this] { return lines().havaGiffBuff; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        startBar(10);
        claim(c.type);
        EXPECT_TRUE(c.applied());
        ASSERT_EQ(game->buffLst->size(), 1u);
        EXPECT_EQ(tiles(), std::vector<std::string>{BuffItem::iconFor(static_cast<int>(c.type)) +
                                                    " " + BuffItem::timeText(c.seconds)});
        EXPECT_EQ(game->getBuffNum(c.type), 1);
        // For a 60 second buff the checks fall at 59.5 and 60.5 seconds.
        seconds(c.seconds - 0.5);
        EXPECT_TRUE(c.applied()) << "still running half a second before the end";
        seconds(1.0);
        EXPECT_FALSE(c.applied());
        EXPECT_TRUE(tiles().empty());
        EXPECT_TRUE(game->buffLst->empty());
        EXPECT_EQ(line(2).tmpbeltSpeedNum, 0.0f);
        EXPECT_EQ(line(2).productivityScale, 0.0f);
        restart();
    }
}

// What a claimed buff does to the gold a running line really earns: the
// gift's super ice creams sell at six times the price, the sale boost at two.
TEST_F(EventBarTest, ClaimedBuffsMultiplyWhatARunningLineEarns) {
    struct Case {
        T type;
        int factor;
    };
    for (const Case c : {Case{T::mysteriousGift, 6}, Case{T::ads, 2}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        startBar(10);
        Engine& l = line(1);
        const BigInteger price = l.sellPrice;
        // Takes the difference of two running totals over a stretch of play, so sales made before
        // the stretch do not count.
        auto salesOver = [&](double s) {
            const long long sales = l.tally.sales;
            const BigInteger paid = l.tally.goldPaid;
            seconds(s);
            return std::pair{l.tally.sales - sales, l.tally.goldPaid - paid};
        };
        const auto [plainSales, plainPaid] = salesOver(20);
        ASSERT_GT(plainSales, 0);
        // Without a buff each sale must pay exactly the price; otherwise the factor checked below
        // would prove nothing.
        ASSERT_EQ(plainPaid, BigInteger(plainSales) * price);
        if (c.type == T::ads)
            bar().addEventAward(T::ads, game->createBuffByAds(300), false);
        else
            claim(c.type);
        seconds(10); // what was already on its way sells as it was made
        // For the gift, 10 seconds of run-out and 30 of measuring end at 40, inside its 60
        // seconds. The comparison is exact, so a single sale at the old price would fail it.
        const auto [boostedSales, boostedPaid] = salesOver(30);
        ASSERT_GT(boostedSales, 0);
        EXPECT_EQ(boostedPaid, BigInteger(c.factor) * BigInteger(boostedSales) * price);
        restart();
    }
}

TEST_F(EventBarTest, SaleBoostButtonStartsThenTopsUpTheDoubledPrice) {
    startBar(10);
    ASSERT_TRUE(shown("SaleBoost/Button"));
    tap("SaleBoost/Button");
    EXPECT_TRUE(sent("x2Buff_5min_Click"));
    EXPECT_EQ(lines().sellScale, 1) << "nothing before the video was watched";
    watchVideo();
    EXPECT_TRUE(sent("x2Buff_5min_Ads:2"));
    EXPECT_EQ(lines().sellScale, 2);
    EXPECT_EQ(line(2).sellScale, 2);
    EXPECT_EQ(tiles(), std::vector<std::string>{"pic00 05:00"});
    EXPECT_FALSE(shown("SaleBoost/Button"));
    // Back for the last minute; a second video adds five minutes and fills
    // the bar again without doubling the price twice.
    auto record = game->getEventBuffByType(T::ads);
    ASSERT_TRUE(record);
    // From 63, the 1.5 seconds take off one or two and leave more than 60, so the button stays
    // away. After 4.5 seconds 58 or 59 are left and it is back.
    record->times = 63; // most of the five minutes gone
    seconds(1.5);
    EXPECT_FALSE(shown("SaleBoost/Button"));
    seconds(3.0);
    ASSERT_TRUE(shown("SaleBoost/Button"));
    // Read from the record because the exact count depends on where in a second the ticks fall.
    const int left = record->times;
    EXPECT_LE(left, 60);
    tap("SaleBoost/Button");
    watchVideo();
    EXPECT_EQ(record->times, left + 300);
    // The total is reset to the new remaining time, not raised by 300: with 59 left both become
    // 359, which is why the bar shows full.
    EXPECT_EQ(record->totalTime, left + 300);
    EXPECT_EQ(tiles(), std::vector<std::string>{"pic00 " + BuffItem::timeText(left + 300)});
    auto* fill = bar().buffLstTr[0]->gameObject().Find("bar")->GetComponent<eng::ui::Image>();
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);
    EXPECT_EQ(lines().sellScale, 2);
    record->times = 2;
    seconds(2.5);
    EXPECT_EQ(lines().sellScale, 1);
    EXPECT_TRUE(tiles().empty());
}

TEST_F(EventBarTest, SaleBoostWithoutAVideoReportsTheMissAndGrantsNothing) {
    startBar(10);
    videoReady = false;
    tap("SaleBoost/Button");
    // The same event ends in :2 after a watched video and in :0 here, so the two outcomes can be
    // told apart.
    EXPECT_TRUE(sent("x2Buff_5min_Ads:0"));
    EXPECT_TRUE(pendingVideos.empty());
    EXPECT_EQ(lines().sellScale, 1);
    EXPECT_TRUE(shown("SaleBoost/Button"));
}

TEST_F(EventBarTest, SaleScalesComeBackToOneWhateverOverlaps) {
    startBar(10);
    // x2 (sale boost) inside x3 (super acceleration), ending in either order.
    Config::subscribedCount = 2;
    bar().setSuperAccelerate(5.0f);
    EXPECT_EQ(lines().sellScale, 3);
    EXPECT_TRUE(effect(true) && effect(true)->enabled());
    EXPECT_TRUE(effect(false) && effect(false)->enabled());
    EXPECT_TRUE(bar().superAccelerating());
    bar().addEventAward(T::ads, game->createBuffByAds(8), false);
    // The scales multiply, 3 * 2 = 6, and each buff takes out only its own factor when it ends: 6
    // becomes 2 after the acceleration, then 1 after the sale boost.
    EXPECT_EQ(lines().sellScale, 6);
    seconds(5.5);
    EXPECT_EQ(lines().sellScale, 2);
    EXPECT_FALSE(effect(true)->enabled());
    EXPECT_FALSE(effect(false)->enabled());
    EXPECT_FALSE(bar().superAccelerating());
    EXPECT_TRUE(shown("VipBoostButton")) << "the main screen offers its boosts again";
    EXPECT_EQ(line(1).tmpbeltSpeedNum, 0.0f);
    EXPECT_EQ(line(1).productivityScale, 0.0f);
    seconds(3.0);
    EXPECT_EQ(lines().sellScale, 1);
    EXPECT_EQ(line(1).sellScale, 1);
}

TEST_F(EventBarTest, TilesCountDownInMinutesAndSecondsAndCloseUpWhenOneEnds) {
    EXPECT_EQ(BuffItem::timeText(0), "00:00");
    EXPECT_EQ(BuffItem::timeText(65), "01:05");
    EXPECT_EQ(BuffItem::timeText(5999), "99:59");
    // Minutes are not carried into hours and may grow past two digits: 123456 is 2057 * 60 + 36.
    EXPECT_EQ(BuffItem::timeText(6000), "100:00");
    EXPECT_EQ(BuffItem::timeText(123456), "2057:36");

    startBar(10, {buff(T::ads, 250, 300), buff(T::virusAccelerate, 3, 60),
                  buff(T::mysteriousGift, 40, 60)});
    // Less than a second, so the tiles are up but still show the times they were given.
    seconds(0.6);
    ASSERT_EQ(tiles(),
              (std::vector<std::string>{"pic00 04:10", "bouns_01 00:03", "bouns_03 00:40"}));
    // Looks the tile up by its present place in the list, so index 1 is the gift once the tile
    // before it has ended.
    auto at = [this](int i) {
        return bar()
            .buffLstTr[static_cast<std::size_t>(i)]
            ->GetComponent<eng::ui::RectTransform>()
            ->anchoredPosition();
    };
    // Tiles stack 221 apart from a base of 17, so the third sits at 459. When the middle one ends,
    // the gift drops to 238.
    EXPECT_EQ(at(2), (eng::Vec2{34.0f, 17.0f + 2 * 221.0f}));
    seconds(3.0);
    ASSERT_EQ(tiles(), (std::vector<std::string>{"pic00 04:07", "bouns_03 00:37"}));
    EXPECT_EQ(at(0), (eng::Vec2{34.0f, 17.0f}));
    EXPECT_EQ(at(1), (eng::Vec2{34.0f, 17.0f + 221.0f}));
    EXPECT_EQ(game->buffLst->size(), 2u);
    EXPECT_EQ(game->getBuffNum(T::virusAccelerate), 0) << "a restored buff is not counted again";
}

TEST_F(EventBarTest, ABuffRunsOnAfterARestartWithTheTimeItHadLeft) {
    startBar(10, {buff(T::ads, 17, 300)});
    seconds(0.6);
    EXPECT_EQ(tiles(), std::vector<std::string>{"pic00 00:17"});
    EXPECT_EQ(lines().sellScale, 2);
    // 16.6 seconds have passed and the 17 are not used up; one second more ends the boost.
    seconds(16.0);
    EXPECT_EQ(lines().sellScale, 2);
    seconds(1.0);
    EXPECT_EQ(lines().sellScale, 1);
    EXPECT_TRUE(game->buffLst->empty());
}

// Away a minute or more, only the sale boost survives, shortened by the time
// away, and that time is paid twice for the part of it the boost covered.
TEST_F(EventBarTest, AnAbsenceKeepsOnlyTheShortenedSaleBoostAndPaysItsPartTwice) {
    startBar(10, {buff(T::virusAccelerate, 40, 60), buff(T::ads, 250, 300)}, 100);
    seconds(0.6);
    // 250 seconds less the 100 away leave 150. The other buff is dropped although it too had time
    // left.
    EXPECT_EQ(tiles(), std::vector<std::string>{"pic00 02:30"});
    EXPECT_EQ(line(1).tmpbeltSpeedNum, 0.0f);
    UIOfflinePanel* offline = GameUIMgr::getInst()->uIOfflinePanel.get();
    ASSERT_TRUE(offline && offline->offer());
    // The boost covered all 100 seconds away, so they count twice. Below it had only 30 left,
    // which gives 100 + 30 = 130.
    EXPECT_EQ(offline->offer()->seconds, 200);

    restart();
    startBar(10, {buff(T::ads, 30, 300)}, 100);
    seconds(0.6);
    EXPECT_TRUE(tiles().empty()) << "the boost ran out while the player was away";
    EXPECT_EQ(lines().sellScale, 1);
    offline = GameUIMgr::getInst()->uIOfflinePanel.get();
    ASSERT_TRUE(offline && offline->offer());
    EXPECT_EQ(offline->offer()->seconds, 130);
}

TEST_F(EventBarTest, TheStatuePaysTwiceItsBaseThroughTheEventTip) {
    startBar();
    // Taken before the offer is made, as the yardstick for the payment.
    const BigInteger base = game->getOffLineGold(1000);
    ASSERT_GT(base, BigInteger(0));
    // Puts up an offer of a chosen kind at once, without the wait or the random choice.
    bar().createEvent(T::mysteriousStatue);
    ASSERT_TRUE(offerShown());
    auto* icon = node("eventBtn/buffIcon")->GetComponent<eng::ui::Image>();
    ASSERT_TRUE(icon->sprite()) << "the statue's icon";
    tap("eventBtn");
    EXPECT_FALSE(offerShown());
    GameUIMgr& main = *GameUIMgr::getInst();
    ASSERT_TRUE(main.havaTip());
    // Read just before the button is pressed, with no play time in between, so that sales of the
    // lines cannot blur the exact comparison.
    const BigInteger gold = game->gold();
    eng::GameObject* vip = main.commonTipUI.get()->gameObject().Find("tip/sureButtonVIP");
    ASSERT_TRUE(vip);
    vip->GetComponent<eng::ui::Button>()->onClick.invoke();
    EXPECT_EQ(game->gold(), gold + base * BigInteger(2));
    EXPECT_TRUE(sent("OffLine_IsVIP_Click"));
    EXPECT_TRUE(sent("RandomEvent5_IconClick"));
    EXPECT_EQ(game->useBuffNum, 1);
    EXPECT_EQ(game->getBuffNum(T::mysteriousStatue), 1);
    EXPECT_TRUE(game->buffLst->empty()) << "the statue makes no buff";
    EXPECT_TRUE(tiles().empty());
}

TEST_F(EventBarTest, TappingAnotherOfferGoesThroughTheVideoToTheOfferDialog) {
    startBar();
    bar().createEvent(T::mysteriousGift);
    tap("eventBtn");
    EXPECT_FALSE(offerShown());
    EXPECT_TRUE(offers().isShown()) << "three lines: no video before the dialog";
    EXPECT_TRUE(pendingVideos.empty());
    EXPECT_EQ(game->useBuffNum, 1);

    // With more than three lines a video comes first.
    restart();
    // The extra line has to be in the list before startBar() sets up the scene.
    barLines.push_back({4, 10});
    startBar();
    bar().createEvent(T::mysteriousGift);
    ASSERT_TRUE(offerShown());
    EXPECT_TRUE(shown("eventBtn/Image"));
    tap("eventBtn");
    EXPECT_FALSE(offers().isShown());
    watchVideo();
    EXPECT_TRUE(offers().isShown());
    // The kind offered before the video must still be the one the dialog grants after it.
    EXPECT_EQ(offers().myType, T::mysteriousGift);
    EXPECT_EQ(game->useBuffNum, 1);
    offers().OnAdsButtonClick();
    EXPECT_TRUE(lines().havaGiffBuff);
    EXPECT_EQ(tiles(), std::vector<std::string>{"bouns_03 01:00"});
}

} // namespace
} // namespace events_test

namespace events_test {
namespace {

TEST_F(EventBarTest, TheGaugeShowsThePriceBoostAndTurnsItsNeedleByStep) {
    startBar(10);
    frames(1);
    EXPECT_TRUE(shown("Dashboard/Window1"));
    EXPECT_FALSE(shown("Dashboard/Window2"));
    auto text = [this](const std::string& path) {
        return node(path)->GetComponent<eng::ui::Text>()->text();
    };
    const std::string price = GameDataMgr::getInst()->getLanguageTxt(59);
    EXPECT_EQ(text("Dashboard/Window1/Text"), price);
    eng::GameObject* needle = node("Dashboard/BG/NeedleParent");
    EXPECT_FLOAT_EQ(needle->transform().localRotation(), 78.0f);

    const std::size_t steps = Config::dashboardJSONDataList.size();
    // Also keeps the index further down valid: with an empty table, min(steps, 5) - 1 would wrap
    // around, as it is unsigned.
    ASSERT_GE(steps, 3u);
    Config::dashboardInfo = {300, 2, 2.5f};
    // The gauge shows this text as it stands, so it is set by hand beside the boost.
    GameUIMgr::getInst()->dashboardTimeString = "00:05:00";
    frames(1);
    EXPECT_FALSE(shown("Dashboard/Window1"));
    EXPECT_EQ(text("Dashboard/Window2/Text"), price + "x2.5");
    EXPECT_EQ(text("Dashboard/Window2/status0/Text"), "00:05:00");
    EXPECT_FLOAT_EQ(needle->transform().localRotation(), 0.0f);
    Config::dashboardInfo.mlevel = 9; // past the table: the last step
    frames(1);
    // A level past the table is held at the last step, and at the fifth angle at most: three steps
    // give index 2, five or more give index 4.
    EXPECT_FLOAT_EQ(needle->transform().localRotation(),
                    bar().needleAngleArrays[std::min<std::size_t>(steps, 5) - 1]);

    // Half a second of logic time in, past the tutorial, no offline dialog.
    seconds(1.0);
    EXPECT_TRUE(shown("DashboardBtn"));
    tap("DashboardBtn");
    EXPECT_TRUE(sent("PricePanel_Click"));
    EXPECT_TRUE(sent("PricePanel_Appear"));
    EXPECT_TRUE(GameUIMgr::getInst()->uidashboard.get()->gameObject().activeInHierarchy());
}

} // namespace
} // namespace events_test
