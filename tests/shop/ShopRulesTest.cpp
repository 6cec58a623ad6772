// What the shop's items do to a running game: prices in diamonds, boxes and
// their draws, the free items and their cool-downs across breaks, restarts
// and clocks set back.

#include "game/core/ShopRules.h"

#include "game/data/GameDataUtils.h"
#include "tests/core/GameFixture.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Lets a test say whether a video is on screen, the state in which a free claim must be turned
// away.
struct StubAds : AdsPort {
    bool playing = false;
    bool ADSPlaying() override { return playing; }
};

// Runs ShopRules against a started game and records the events it reports. The rules are built
// from *game, so they are created after startGame() and dropped before the world goes; tests that
// replace the prize table call GainAllWeight() before drawing from it.
class ShopRulesTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The port points at a member of this fixture, so TearDown resets Ports before the fixture
        // is gone.
        Ports::setAds(&ads);
        startGame();
        frames(1);
        // An event with a value is stored as name=value, such as "ShopFreeDiamond_Ads=2", so one
        // list comparison checks names, values and order.
        rules.emplace(*game, [this](const std::string& name, std::optional<int> value) {
            events.push_back(value ? name + "=" + std::to_string(*value) : name);
        });
    }
    void TearDown() override {
        rules.reset();
        Ports::reset();
        GameFixture::TearDown();
    }

    // Saves, ends the process and starts it again after `later` seconds.
    void restart(std::chrono::seconds later) {
        // The order matters: the game is saved while its state is still there, then the world and
        // the static state, which would outlive it, are cleared. What the new game knows must
        // therefore come from what was saved.
        rules.reset();
        archives->SaveGame();
        world.reset();
        Config::resetSharedState();
        eng::PlayerPrefs::unload();
        // Moved between the end and the new start, so the game sees it as time away; a negative
        // value sets the clock back.
        advanceClock(later);
        world = std::make_unique<eng::World>();
        managers = &world->CreateObject("managers");
        startGame();
        frames(1);
        // Built without the recorder, so events after a restart are not added to the list.
        rules.emplace(*game);
    }

    // Only pest id holds fragments, so every pest prize goes to it.
    void ownOnlyPest(int id) {
        // An id without pest info is skipped; the others lose both level and fragments.
        for (int p = 0; p < GameMgr::AllPestId; ++p)
            if (auto info = game->getPestInfo(p)) info->level = info->Fragment = 0;
        // Not checked for null, so id must be a pest that has info.
        game->getPestInfo(id)->Fragment = 1;
    }

    StubAds ads;
    std::optional<ShopRules> rules;
    std::vector<std::string> events;
};

using Kind = ShopOutcome::Kind;

TEST_F(ShopRulesTest, DiamondPricesAreComparedWholeAndOnlyTheWholePartIsTaken) {
    // The price is compared with its fraction but paid without it: 5 diamonds do not reach 5.5,
    // while 6 do and leave 1, because 5 are taken.
    struct Case {
        int diamonds;
        double cost;
        Kind kind;
        int left;
    };
    const Case cases[] = {
        {5, 5.0, Kind::GoldGranted, 0},
        {5, 5.5, Kind::NotEnough, 5},
        {6, 5.5, Kind::GoldGranted, 1},
        {0, 1.0, Kind::NotEnough, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.diamonds) + " diamonds, cost " + std::to_string(c.cost));
        Config::CurrentDiamond = c.diamonds;
        Config::BoostInfo[0].Cost = c.cost;
        // The whole list is compared in each case, so events of the case before have to go.
        events.clear();
        const BigInteger gold = game->gold();
        const BigInteger needExp = game->needExp();
        const ShopOutcome out = rules->buyWithDiamonds(ShopTab::Boost, 0);
        EXPECT_EQ(out.kind, c.kind);
        EXPECT_EQ(Config::CurrentDiamond, c.left);
        // The press is reported even when the purchase is refused; the "_Buy" event follows only a
        // sale.
        if (c.kind == Kind::NotEnough) {
            EXPECT_EQ(game->gold(), gold);
            EXPECT_EQ(events, std::vector<std::string>{"ShopSkip1_Click"});
        } else {
            const BigInteger skip =
                game->getOffLineGold(static_cast<int>(Config::BoostInfo[0].AcquireSkipSpanTime));
            // With a skip worth nothing, the gold checks below would hold even if nothing were
            // paid.
            ASSERT_GT(skip, BigInteger(0));
            EXPECT_EQ(out.gold, skip);
            EXPECT_EQ(game->gold(), gold + skip);
            EXPECT_EQ(game->needExp(), needExp) << "a time skip earns no experience";
            EXPECT_EQ(events, (std::vector<std::string>{"ShopSkip1_Click", "ShopSkip1_Buy"}));
        }
    }
}

TEST_F(ShopRulesTest, EachProfitBoostIsBoughtOnceForGood) {
    Config::CurrentDiamond = 1000;
    const float profit = Config::CurrentProfit;
    // Boosts 0 and 1 are time skips and 2 to 4 the profit boosts, so index 3 belongs to
    // isBuyBoostProfit2.
    const ShopOutcome out = rules->buyWithDiamonds(ShopTab::Boost, 3); // profit boost 2
    ASSERT_EQ(out.kind, Kind::ProfitGranted);
    EXPECT_FLOAT_EQ(out.profit, static_cast<float>(Config::BoostInfo[3].AcqureProfitNum));
    EXPECT_FLOAT_EQ(Config::CurrentProfit, profit + out.profit);
    EXPECT_TRUE(Config::isBuyBoostProfit2);
    EXPECT_FALSE(Config::isBuyBoostProfit1 || Config::isBuyBoostProfit3);
    EXPECT_EQ(events, (std::vector<std::string>{"ShopMachine2_Click", "ShopMachine2_Buy"}));
    const int left = Config::CurrentDiamond;

    // Ignored rather than NotEnough: the item is turned away because it is owned, not because of
    // its price.
    EXPECT_EQ(rules->buyWithDiamonds(ShopTab::Boost, 3).kind, Kind::Ignored);
    EXPECT_EQ(Config::CurrentDiamond, left);

    restart(std::chrono::seconds(60));
    EXPECT_FALSE(ShopRules::isBoostOffered(3));
    EXPECT_TRUE(ShopRules::isBoostOffered(2));
    EXPECT_TRUE(ShopRules::isBoostOffered(4));
    EXPECT_TRUE(ShopRules::isBoostOffered(0)) << "time skips stay on offer";
    EXPECT_EQ(rules->buyWithDiamonds(ShopTab::Boost, 3).kind, Kind::Ignored);
    EXPECT_EQ(Config::CurrentDiamond, left);
    // A boost applied a second time on loading would put this off by out.profit.
    EXPECT_NEAR(Config::CurrentProfit, profit + out.profit, 1e-6);
}

TEST_F(ShopRulesTest, GiftBoxSummariesAddUpEveryDraw) {
    ownOnlyPest(3);
    const int fragments = game->getPestInfo(3)->Fragment;
    // With a single prize in the table, each of the three draws has to land on it.
    Config::BonusWeightInfo = {{"Pest", 1, 1, 1, 14400}};
    game->GainAllWeight();
    rules->openGiftBox(0);
    const auto& award = Config::shopGiftAwardList;
    // These are pest ids, one per draw, not amounts; the fragments won are in awardPestCount.
    EXPECT_EQ(award.pestObj, (std::array<std::int32_t, 3>{3, 3, 3}));
    const int added = award.awardPestCount[0] + award.awardPestCount[1] + award.awardPestCount[2];
    for (int n : award.awardPestCount)
        EXPECT_GE(n, 1);
    EXPECT_EQ(game->getPestInfo(3)->Fragment, fragments + added);
    EXPECT_EQ(game->awardTimes, 3);
    EXPECT_FLOAT_EQ(award.awardMoneyCount, 0.0f);

    // Half a day of away income per draw, paid as gold without experience.
    Config::BonusWeightInfo = {{"Skip", 1, 1, 1, 43200}};
    game->GainAllWeight();
    const BigInteger gold = game->gold();
    const BigInteger needExp = game->needExp();
    rules->openGiftBox(1);
    // The money figure counts days: 43200 of 86400 seconds is 0.5 per draw, 1.5 for three.
    EXPECT_FLOAT_EQ(award.awardMoneyCount, 1.5f);
    // -1 marks a draw that gave no pest. The ids of the box opened before are gone, so each
    // opening starts a new summary.
    EXPECT_EQ(award.pestObj, (std::array<std::int32_t, 3>{-1, -1, -1}));
    EXPECT_EQ(game->gold(), gold + game->getOffLineGold(43200) * BigInteger(3));
    EXPECT_EQ(game->needExp(), needExp);

    Config::BonusWeightInfo = {{"Boost", 1, 1, 1, 0.01}};
    game->GainAllWeight();
    const float profit = Config::CurrentProfit;
    rules->openGiftBox(2);
    // Three draws of 0.01 each; the 1.5 days of the box before must not linger in the money
    // figure.
    EXPECT_FLOAT_EQ(award.awardProfitCount, 0.03f);
    EXPECT_FLOAT_EQ(award.awardMoneyCount, 0.0f);
    EXPECT_NEAR(Config::CurrentProfit, profit + 0.03f, 1e-6);
}

TEST_F(ShopRulesTest, BuyingABoxOpensItsOwnColumn) {
    // Each box has a prize only it can land on.
    Config::BonusWeightInfo = {{"Skip", 1000000, 1, 1, 3600},
                               {"Boost", 1, 1000000, 1, 0.5},
                               {"Skip", 1, 1, 1000000, 86400}};
    // The box index picks the weight column. In its own column a prize weighs 1000000 against 1
    // and 1, so a draw misses it with a chance of 2 in 1000002. The totals still belong to the old
    // table until this call.
    game->GainAllWeight();
    Config::CurrentDiamond = 100;
    const int cost = static_cast<int>(Config::BonusInfo[2].Cost);
    ASSERT_EQ(rules->buyWithDiamonds(ShopTab::Bonus, 2).kind, Kind::BoxOpened);
    EXPECT_EQ(Config::CurrentDiamond, 100 - cost);
    // Three draws of 86400 seconds, one day each. Another column would favour the boost or the
    // one-hour skip.
    EXPECT_FLOAT_EQ(Config::shopGiftAwardList.awardMoneyCount, 3.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"ShopMagicBouns_Click", "ShopMagicBouns_Buy"}));
    ASSERT_EQ(rules->buyWithDiamonds(ShopTab::Bonus, 1).kind, Kind::BoxOpened);
    // Three draws of 0.5 from the middle prize.
    EXPECT_FLOAT_EQ(Config::shopGiftAwardList.awardProfitCount, 1.5f);
    // The free box is not for sale.
    EXPECT_EQ(rules->buyWithDiamonds(ShopTab::Bonus, 0).kind, Kind::Ignored);
}

TEST_F(ShopRulesTest, AFreeItemCoolsDownAtThePressAndPaysOncePerFinishedVideo) {
    const int diamonds = Config::CurrentDiamond;
    const int cd = Config::DiamondInfo[0].TimeCD;
    ads.playing = true;
    EXPECT_EQ(rules->startFreeClaim(ShopTab::Diamond).kind, Kind::Ignored);
    EXPECT_EQ(rules->finishFreeClaim(ShopTab::Diamond).kind, Kind::Ignored)
        << "no claim was started";
    ads.playing = false;

    ASSERT_TRUE(ShopRules::isFreeReady(ShopTab::Diamond));
    // The wait begins here, before the video has finished, so breaking off the video does not
    // bring the item back sooner.
    EXPECT_EQ(rules->startFreeClaim(ShopTab::Diamond).kind, Kind::CoolingDown);
    // One second is already off when the press returns.
    EXPECT_EQ(Config::_AllBuff["Diamond"], cd - 1);
    EXPECT_FALSE(ShopRules::isFreeReady(ShopTab::Diamond));
    EXPECT_EQ(rules->startFreeClaim(ShopTab::Diamond).kind, Kind::Ignored);

    const ShopOutcome out = rules->finishFreeClaim(ShopTab::Diamond);
    EXPECT_EQ(out.kind, Kind::DiamondsGranted);
    EXPECT_EQ(out.diamonds, static_cast<int>(Config::DiamondInfo[0].AcquireDiamondCount));
    EXPECT_EQ(Config::CurrentDiamond, diamonds + out.diamonds);
    // Paying uses up the claim, so a second report of the same video grants nothing.
    EXPECT_EQ(rules->finishFreeClaim(ShopTab::Diamond).kind, Kind::Ignored);
    EXPECT_EQ(Config::CurrentDiamond, diamonds + out.diamonds);
    // The four ignored calls above left no event.
    EXPECT_EQ(events, (std::vector<std::string>{"ShopFreeDiamond_Click", "ShopFreeDiamond_Ads=2"}));

    // The free box opens with the free box's weights.
    Config::BonusWeightInfo = {{"Skip", 1, 1000000, 1000000, 86400},
                               {"Boost", 1000000, 1, 1, 0.01}};
    // In the first column the boost outweighs the skip by 1000000 to 1; in the other two it is the
    // reverse. Profit in the summary therefore shows that the free box drew from column 0.
    game->GainAllWeight();
    ASSERT_EQ(rules->startFreeClaim(ShopTab::Bonus).kind, Kind::CoolingDown);
    // Each tab keeps its wait under its own key, so the diamond item still cooling down does not
    // hold up the box.
    EXPECT_EQ(Config::_AllBuff["Bonus"], Config::BonusInfo[0].TimeCD - 1);
    EXPECT_EQ(rules->finishFreeClaim(ShopTab::Bonus).kind, Kind::BoxOpened);
    EXPECT_FLOAT_EQ(Config::shopGiftAwardList.awardProfitCount, 0.03f);
}

TEST_F(ShopRulesTest, CoolDownsSurviveRestartsAndAClockSetBackNeverGivesAnExtraItem) {
    ASSERT_EQ(rules->startFreeClaim(ShopTab::Diamond).kind, Kind::CoolingDown);
    // Set by hand, so the box has a wait but no claim behind it.
    Config::_AllBuff["Bonus"] = 300;
    const int diamondLeft = Config::_AllBuff["Diamond"];

    // The video never finished: the new process neither pays nor forgets the wait.
    restart(std::chrono::seconds(0));
    EXPECT_EQ(rules->finishFreeClaim(ShopTab::Diamond).kind, Kind::Ignored);
    // A start with no time away still costs one second: 300 becomes 299 here, and 298 after the
    // next restart.
    EXPECT_EQ(Config::_AllBuff["Bonus"], 299);
    EXPECT_EQ(Config::_AllBuff["Diamond"], diamondLeft - 1);

    // A clock set back a day takes nothing off and adds nothing either.
    restart(std::chrono::seconds(-86400));
    EXPECT_EQ(Config::_AllBuff["Bonus"], 298);
    EXPECT_FALSE(ShopRules::isFreeReady(ShopTab::Bonus));
    EXPECT_EQ(rules->startFreeClaim(ShopTab::Bonus).kind, Kind::Ignored);
    // Puts the last save at the present and then turns the clock back an hour, so the time away
    // comes out as -3600 seconds without a restart.
    game->lastOffLineTime = GameDataUtils::getCurTicks();
    advanceClock(std::chrono::seconds(-3600));
    game->setOfflineSecond();
    EXPECT_EQ(Config::_AllBuff["Bonus"], 298);

    // A break longer than what is left runs it out at zero, not below.
    restart(std::chrono::seconds(600));
    EXPECT_EQ(Config::_AllBuff["Bonus"], 0);
    // One second for each of the two earlier restarts and 600 for this one, held at zero: 1000
    // left would give 398, 100 would give 0.
    EXPECT_EQ(Config::_AllBuff["Diamond"], std::max(diamondLeft - 2 - 600, 0));
    EXPECT_TRUE(ShopRules::isFreeReady(ShopTab::Bonus));
    EXPECT_EQ(rules->startFreeClaim(ShopTab::Bonus).kind, Kind::CoolingDown);
    EXPECT_EQ(rules->startFreeClaim(ShopTab::Bonus).kind, Kind::Ignored);
}

TEST_F(ShopRulesTest, WithoutACatalogueTheShopSellsNothing) {
    Config::BonusInfo.clear();
    Config::DiamondInfo.clear();
    Config::BoostInfo.clear();
    Config::BonusWeightInfo.clear();
    // Brings the totals in line with the emptied table; the old ones would still describe prizes
    // that are gone.
    game->GainAllWeight();
    Config::CurrentDiamond = 50;
    // These ids lie outside the emptied lists, so the rules must check the range before they read
    // a price.
    for (auto [tab, id] : {std::pair{ShopTab::Bonus, 1}, {ShopTab::Boost, 0}, {ShopTab::Boost, 4}})
        EXPECT_EQ(rules->buyWithDiamonds(tab, id).kind, Kind::Ignored);
    for (ShopTab tab : {ShopTab::Bonus, ShopTab::Diamond}) {
        // A missing item counts as not ready, although no cool-down is running for it.
        EXPECT_FALSE(ShopRules::isFreeReady(tab));
        EXPECT_EQ(rules->startFreeClaim(tab).kind, Kind::Ignored);
    }
    EXPECT_EQ(Config::CurrentDiamond, 50);
    // Unlike a purchase refused for lack of diamonds, a press on a missing item does not even
    // report a click.
    EXPECT_TRUE(events.empty());
    rules->openGiftBox(0); // an empty prize table draws nothing
    EXPECT_EQ(Config::shopGiftAwardList.pestObj, (std::array<std::int32_t, 3>{-1, -1, -1}));
}

} // namespace
