// The production line: its names, its speeds under events and level-ups, the
// items it makes, and its sales.

#include "engine/core/Random.h"
#include "game/base/Ports.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/lines/EngineFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

using LineEngineTest = linetest::EngineFixture;

namespace {

// Matches on a substring, so a test can look for the key or path that matters without fixing the
// whole wording of a log line. An empty list gives false.
bool anyContains(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

} // namespace

// ---- names --------------------------------------------------------------

TEST(LineEngineNames, CreateAnimationStateWrapsAfterNineteen) {
    const std::pair<int, const char*> cases[] = {{7, "creamAni7"},
                                                 {19, "creamAni19"},
                                                 {20, "creamAni2"},
                                                 {38, "creamAni2"},
                                                 {40, "creamAni4"}};
    for (auto [id, name] : cases)
        EXPECT_EQ(Engine::creamAniStateName(id), name) << "line " << id;
}

TEST(LineEngineNames, RecolourNamesByTypeColourAndPart) {
    struct Case {
        int type, colour, part;
        const char* name;
    };
    // The names follow no single pattern (jiqi03 beside jiq_03, lan beside blue), so they are
    // spelled out in full. A part or type without a sprite gives an empty string, and where parts
    // stop depends on type and colour: type 0, colour 2 has nothing at part 4, while type 2,
    // colour 1 has a sprite there.
    const Case cases[] = {
        {0, 0, 0, "scx_jiqi_06"},
        {0, 1, 3, "scx_blue_jiqi03"},
        {0, 2, 3, "scx_yellow_jiq_03"},
        {0, 2, 4, ""},
        {1, 0, 0, "scx_red_xiqu1a"},
        {1, 1, 3, "scx_lan_xiqu1a"},
        {1, 2, 5, "scx_yellow_jiqi03"},
        {1, 0, 6, ""},
        {2, 0, 5, "scx_red_pan"},
        {2, 1, 4, "scx_blue_pentou4"},
        {2, 2, 0, "scx_huang_jiqi"},
        {2, 2, 6, ""},
        {3, 0, 0, ""},
        {0, 0, 7, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Engine::switchSpriteName(c.type, c.colour, c.part), c.name)
            << c.type << "/" << c.colour << "/" << c.part;
}

// The output names end in an underscore because they are prefixes: a piece number is added to
// reach the pool, so "line7_" becomes "line7_0". The ordinary item has a single piece pool, the
// cream has three, _0 to _2.
TEST_F(LineEngineTest, InitNamesThePoolsOfItsLineAndTellsTheMachineItsAnimation) {
    Engine& line = runLine(7, 1);
    EXPECT_EQ(line.itemInName, "line7");
    EXPECT_EQ(line.itemOutName, "line7_");
    EXPECT_EQ(line.itemInCreamName, "cream7");
    EXPECT_EQ(line.itemOutCreamName, "cream7_");
    EXPECT_EQ(line.itemPestName, "LitlePest1");
    EXPECT_EQ(line.creamAniName, "creamAni7");
    for (const char* name : {"line7", "line7_0", "LitlePest1", "cream7", "cream7_0", "cream7_1",
                             "cream7_2", "creamAni7"})
        EXPECT_TRUE(pool->hasPool(name)) << name;
    EXPECT_EQ(creamOf(line).initArgs, std::vector<std::string>{"creamAni7"});
    EXPECT_EQ(game->maxUnlockEngineID, 7);
}

// The panel still learns its line and the opening level 12, since a locked line has to be shown
// too. Init ends there, before the pools are made and before the machine is told its animation.
TEST_F(LineEngineTest, ALockedLineStopsAfterItsPanel) {
    record(4, 1, 0, /*state*/ 0);
    Engine& line = makeLine(4);
    line.init(4, 12);
    EXPECT_TRUE(line.engineUI->engine.refersTo(&line));
    EXPECT_EQ(line.engineUI->openLv, 12);
    EXPECT_FALSE(pool->hasPool("line4"));
    EXPECT_TRUE(creamOf(line).initArgs.empty());
    EXPECT_FALSE(line.canCreateItem());
}

// ---- speeds ---------------------------------------------------------------

TEST_F(LineEngineTest, LevelSpeedsReachEveryPartAndTheTutorialLineWaits) {
    struct Case {
        int id, lv, rebirth;
        bool waits;
    };
    for (const Case c :
         {Case{1, 1, 0, true}, Case{1, 1, 1, false}, Case{1, 2, 0, false}, Case{2, 1, 0, false}}) {
        SCOPED_TRACE("line " + std::to_string(c.id) + " lv " + std::to_string(c.lv) + " rebirth " +
                     std::to_string(c.rebirth));
        Engine& line = runLine(c.id, c.lv, c.rebirth);
        const float belt = game->getBeltSpeed(c.lv);
        EXPECT_FLOAT_EQ(line.in()->velocity, c.waits ? 0.0f : belt);
        EXPECT_FLOAT_EQ(line.out()->velocity, belt);
        EXPECT_FLOAT_EQ(line.in()->preAccelerateSpeed, belt);
        EXPECT_FLOAT_EQ(grinderOf(line).velocity, game->getGearGrinderSpeed(c.lv));
        EXPECT_FLOAT_EQ(grinderOf(line).preVelocity, game->getGearGrinderSpeed(c.lv));
        EXPECT_FLOAT_EQ(creamOf(line).ani, 1.0f);
        EXPECT_FLOAT_EQ(creamOf(line).bottom, game->getBottomMoveSpeed(c.lv));
        EXPECT_EQ(line.sellPrice, game->getSellPrice(c.id, c.lv, c.rebirth));
        EXPECT_EQ(line.in()->material()->createCountMinute(), game->getProductivity(c.lv));
        world->Destroy(line.gameObject());
        frames(1);
    }
}

// The event's numbers reach the parts in different forms: 8 becomes a belt velocity of -8, 7 goes
// to the grinder as it is, 2 is added to the machine's normal 1 to make 3, and 10 is the bottom
// speed. The last argument says whether the output belt takes part.
TEST_F(LineEngineTest, ASpeedEventTakesOverAndItsEndBringsBackTheLevelSpeeds) {
    for (int rebirth : {0, 1}) {
        SCOPED_TRACE("rebirth " + std::to_string(rebirth));
        Engine& line = runLine(1, 1, rebirth);
        line.setTmpSpeed(8, 7, 2, 10, true);
        EXPECT_FLOAT_EQ(line.in()->velocity, -8.0f);
        EXPECT_FLOAT_EQ(line.out()->velocity, -8.0f);
        EXPECT_FLOAT_EQ(line.in()->preAccelerateSpeed, -8.0f);
        EXPECT_FLOAT_EQ(grinderOf(line).velocity, 7.0f);
        EXPECT_FLOAT_EQ(creamOf(line).ani, 3.0f);
        EXPECT_FLOAT_EQ(creamOf(line).bottom, 10.0f);
        // A level-up during the event leaves the event speeds alone.
        line.getInfo()->lv = 2;
        // Both ways of refreshing speeds are tried during the event, a level-up and a direct
        // updateMechanism call. The level goes back to 1 in between so that the end of the event
        // is compared with level 1, where the tutorial wait applies again.
        line.upGrade();
        line.getInfo()->lv = 1;
        line.updateMechanism(BeltUpType::beltSpeed);
        EXPECT_FLOAT_EQ(line.in()->velocity, -8.0f);

        line.stopTmpSpeed(true);
        const float belt = game->getBeltSpeed(1);
        // Only the tutorial state stands still again.
        EXPECT_FLOAT_EQ(line.in()->velocity, rebirth == 0 ? 0.0f : belt);
        EXPECT_FLOAT_EQ(line.out()->velocity, belt);
        EXPECT_FLOAT_EQ(grinderOf(line).velocity, game->getGearGrinderSpeed(1));
        EXPECT_FLOAT_EQ(creamOf(line).ani, 1.0f);
        // The stored event speed has to return to 0 as well as the parts.
        EXPECT_FLOAT_EQ(line.tmpbeltSpeedNum, 0.0f);
        world->Destroy(line.gameObject());
        frames(1);
    }
}

TEST_F(LineEngineTest, AnEventOnTheInputBeltOnlyLeavesTheOutputBeltAlone) {
    Engine& line = runLine(2, 5);
    const float belt = game->getBeltSpeed(5);
    line.setTmpSpeed(8, 7, 2, 10, false);
    EXPECT_FLOAT_EQ(line.in()->velocity, -8.0f);
    EXPECT_FLOAT_EQ(line.out()->velocity, belt);
    // A hand-set speed that is neither the event's nor the level's shows whether the end of the
    // event touches this belt: had stopTmpSpeed restored it, -3 would be gone.
    line.out()->updateVelocity(-3.0f);
    line.stopTmpSpeed(false);
    EXPECT_FLOAT_EQ(line.in()->velocity, belt);
    EXPECT_FLOAT_EQ(line.out()->velocity, -3.0f);
}

// While the event runs, the machine makes the event's 620 a minute and shows animation index 1. A
// level-up still updates line.productivity underneath, so that a scale of 0, which ends the event,
// has the level 10 figure to return to.
TEST_F(LineEngineTest, AProductivityEventOutlastsALevelUp) {
    Engine& line = runLine(2, 1);
    MaterialMachine& machine = *line.in()->material();
    line.setProductivityScale(620.0f);
    EXPECT_EQ(machine.createCountMinute(), 620);
    EXPECT_EQ(machine.aniIndex, 1);
    line.getInfo()->lv = 10;
    line.upGrade();
    EXPECT_EQ(machine.createCountMinute(), 620);
    EXPECT_EQ(line.productivity, game->getProductivity(10));
    line.setProductivityScale(0.0f);
    EXPECT_EQ(machine.createCountMinute(), game->getProductivity(10));
    EXPECT_EQ(machine.aniIndex, 0);
}

// Coming back restores the input belt, the grinder and the material machine from the event's
// stored values. The parts are set to other numbers while the line is off, so matching values
// afterwards must have been written on the way back and not merely left over. The output belt is
// the exception, although the event covered it too.
TEST_F(LineEngineTest, ALineSwitchedOffDuringASpeedEventResumesTheEventSpeed) {
    Engine& line = runLine(2, 3);
    line.setTmpSpeed(8, 7, 2, 10, true);
    line.setProductivityScale(650.0f);
    line.gameObject().SetActive(false);
    // Whatever the pause did to the parts, coming back puts the event back.
    line.in()->updateVelocity(0.0f);
    line.in()->material()->createCountMinute(1);
    grinderOf(line).setVelocity(0.0f);
    line.out()->updateVelocity(-1.5f);
    line.gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(line.in()->velocity, -8.0f);
    EXPECT_FLOAT_EQ(grinderOf(line).velocity, 7.0f);
    EXPECT_FLOAT_EQ(creamOf(line).ani, 3.0f);
    EXPECT_EQ(line.in()->material()->createCountMinute(), 650);
    // The output belt keeps what it had.
    EXPECT_FLOAT_EQ(line.out()->velocity, -1.5f);
}

// ---- items --------------------------------------------------------------

TEST_F(LineEngineTest, TheInputBeltTakesAtMostTwentyOneItems) {
    struct Case {
        int id, lv, rebirth, onBelt;
        bool can;
    };
    const Case cases[] = {
        {4, 5, 0, 0, true},  {4, 5, 0, 20, true}, {4, 5, 0, 21, false}, {1, 1, 0, 0, true},
        {1, 1, 0, 1, false}, {1, 1, 1, 1, false}, {1, 2, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.id) + " lv " + std::to_string(c.lv) + " rebirth " +
                     std::to_string(c.rebirth) + " items " + std::to_string(c.onBelt));
        Engine& line = runLine(c.id, c.lv, c.rebirth);
        for (int i = 0; i < c.onBelt; ++i)
            line.createInItemToBeltIn({0.0f, 1.0f});
        ASSERT_EQ(line.getTotalItemNum(), c.onBelt);
        EXPECT_EQ(line.canCreateItem(), c.can);
        EXPECT_EQ(line.reachedMaxCount(), c.onBelt > 20);
        world->Destroy(line.gameObject());
        frames(1);
    }
    // No record at all: nothing is made.
    Engine& idle = makeLine(30);
    idle.init(30, 40);
    EXPECT_FALSE(idle.canCreateItem());
}

TEST_F(LineEngineTest, EveryTenthItemIsCreamAndBreaksIntoItsThreeOwnPieces) {
    Engine& line = runLine(7, 1);
    std::vector<int> creamAt;
    for (int i = 0; i < 31; ++i) {
        Mechanism* item = line.createInItemToBeltIn({-0.6f, 1.95f});
        ASSERT_TRUE(item);
        EXPECT_EQ(item->line(), &line);
        EXPECT_EQ(item->transform().position().x, -0.6f);
        if (item->itemType == ItemKind::cream) {
            creamAt.push_back(i + 1);
            EXPECT_EQ(item->poolName, "cream7");
        } else {
            EXPECT_EQ(item->poolName, "line7");
        }
    }
    // Ten ordinary items come before the first cream, which is the 11th. From then on each cream
    // is itself one of the ten, so the next are the 21st and the 31st.
    EXPECT_EQ(creamAt, (std::vector<int>{11, 21, 31}));
    EXPECT_EQ(line.tally.creamCreated, 3);

    // The pieces are scattered at random, so a fixed seed makes each run check the same positions.
    eng::Random::seed(7);
    line.createOutItemToBeltOut({3.9f, -0.35f}, 3, ItemKind::cream);
    line.createOutItemToBeltOut({3.9f, -0.35f}, 3, ItemKind::material);
    // A count of 0 adds nothing, which is why six names are expected below and not seven.
    line.createOutItemToBeltOut({3.9f, -0.35f}, 0, ItemKind::material);
    std::vector<std::string> names;
    for (const auto& h : line.out()->itemMachines) {
        Mechanism& piece = *h;
        names.push_back(piece.poolName);
        EXPECT_EQ(piece.postype, beltPosType::beltTwo);
        const auto at = piece.transform().position();
        // The scatter is up to 0.22 to either side, but only downward from the given height, by at
        // most 0.3: from -0.35 to -0.65. The small extras allow for float rounding. Angles are
        // whole degrees.
        EXPECT_LE(std::abs(at.x - 3.9f), 0.2201f);
        EXPECT_LE(at.y, -0.35f + 1e-6f);
        EXPECT_GE(at.y, -0.65f - 1e-6f);
        const float degrees = piece.transform().rotation();
        EXPECT_EQ(degrees, std::floor(degrees));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"cream7_0", "cream7_1", "cream7_2", "line7_0",
                                               "line7_0", "line7_0"}));

    // The list form hands back the same list, refilled.
    const auto& first = line.createOutItemToBeltOut(3, ItemKind::material);
    // Both calls return a reference to one list that the line keeps, so the second call replaces
    // what the first returned. A caller that needs the earlier pieces has to copy them first.
    const auto* same = &line.createOutItemToBeltOut(2, ItemKind::cream);
    EXPECT_EQ(&first, same);
    ASSERT_EQ(same->size(), 2u);
    EXPECT_EQ((*same)[1]->poolName, "cream7_1");
    // The belt keeps what the list forgets: 3 + 3 + 0 pieces from the calls above, then 3 + 2 from
    // the list form, make 11.
    EXPECT_EQ(line.out()->itemCount(), 11u);
}

TEST_F(LineEngineTest, PestItemsComeOnPestLinesOnlyAndLaterOnceAPestIsOwned) {
    struct Case {
        const char* what;
        int id;
        bool feature, owned;
        std::vector<int> pestsAt;
    };
    // A pest comes after every 80 items, at 81, 161 and 241; once one is owned the gap is 240,
    // leaving only 241 within 250. Item 81 would also be a cream by the count of ten, and the pest
    // is expected to win. The owned case stands last because its pest record stays in the game
    // state for the rest of the test.
    const Case cases[] = {
        {"pest line", 4, true, false, {81, 161, 241}},
        {"other line", 5, true, false, {}},
        {"switched off", 4, false, false, {}},
        {"pest owned", 4, true, true, {241}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        archives->isNewFunction = c.feature;
        if (c.owned) game->CreatPestInfo(3)->Fragment = 1;
        Engine& line = runLine(c.id, 1);
        std::vector<int> at;
        for (int i = 1; i <= 250; ++i) {
            Mechanism* item = line.createInItemToBeltIn({0.0f, 1.0f});
            ASSERT_TRUE(item);
            if (item->itemType == ItemKind::pest) {
                at.push_back(i);
                EXPECT_EQ(item->poolName, "LitlePest1");
            }
            // Keep the belt short: the grinder would have taken it.
            line.in()->itemMachines.clear();
            // Clearing the belt's list does not return the item to its pool, so it is handed back
            // by name for later turns to take.
            pool->addPoolItem(item->poolName, *item);
        }
        EXPECT_EQ(at, c.pestsAt);
        world->Destroy(line.gameObject());
        frames(1);
    }
}

// ---- sales ----------------------------------------------------------------

TEST_F(LineEngineTest, ASalePaysPriceTimesScalesAndTheDashboardInWholeNumbers) {
    struct Case {
        int sellScale, scale;
        float multiple;
        int milli; // what the dashboard multiplies by, in thousandths
        bool highlight;
    };
    // A multiple of 0 means no dashboard bonus and counts as 1000 thousandths. 1.2345 is cut to
    // 1234, while 0.7, which a float stores slightly below its value, must still give 700 and not
    // 699. The 0.7 alone brings no highlighted text.
    const Case cases[] = {
        {1, 1, 0.0f, 1000, false}, {3, 6, 0.0f, 1000, true},    {3, 6, 1.5f, 1500, true},
        {1, 1, 0.7f, 700, false},  {2, 1, 1.2345f, 1234, true},
    };
    Engine& line = runLine(7, 13);
    const BigInteger price = line.sellPrice;
    // With a price above 1000, a multiplier wrong by one thousandth changes the payment by at
    // least one whole coin, so the comparison below can notice it.
    ASSERT_GT(price, BigInteger(1000));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sellScale) + " x " + std::to_string(c.scale) + " x " +
                     std::to_string(c.multiple));
        Config::dashboardInfo.multiple = c.multiple;
        // A scale of 3.9 therefore has to pay as 3.
        line.setSellScale(static_cast<float>(c.sellScale) + 0.9f); // kept truncated
        const BigInteger before = game->gold();
        const long long highlighted = line.tally.highlightTexts;
        line.sellItem(c.scale, 1);
        // The division comes last so that only the final amount is cut: 1001 at 1500 thousandths
        // pays 1501, while dividing first would leave 1500.
        const BigInteger expected =
            BigInteger(c.sellScale * c.scale) * price * BigInteger(c.milli) / BigInteger(1000);
        EXPECT_EQ(line.sellgold, expected);
        EXPECT_EQ(game->gold() - before, expected);
        EXPECT_EQ(line.tally.highlightTexts - highlighted, c.highlight ? 1 : 0);
    }
}

TEST_F(LineEngineTest, OneSaleOfThreePaysOnceAndShowsThreeTextsApart) {
    Engine& line = runLine(3, 4);
    const BigInteger before = game->gold();
    // The second argument sets the number of flying texts, not the number of payments. At 60
    // frames a second the checks fall at 0.1, 0.3 and 0.5 s, between the moments when texts
    // appear, and 30 more frames show that no fourth follows.
    line.sellItem(1, 3);
    EXPECT_EQ(game->gold() - before, line.sellPrice);
    EXPECT_EQ(line.tally.sales, 1);
    EXPECT_EQ(line.tally.flyTexts, 1); // the first at once
    frames(6);                         // 0.1 s
    EXPECT_EQ(line.tally.flyTexts, 1);
    frames(12); // 0.3 s
    EXPECT_EQ(line.tally.flyTexts, 2);
    frames(12); // 0.5 s
    EXPECT_EQ(line.tally.flyTexts, 3);
    frames(30);
    EXPECT_EQ(line.tally.flyTexts, 3);
    EXPECT_EQ(game->gold() - before, line.sellPrice);
    EXPECT_EQ(line.sellCount, 1);
}

TEST_F(LineEngineTest, FinishedTextsAreParkedAndReused) {
    Engine& line = runLine(3, 4);
    FlyGold* text = line.getPoolFlyGold();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->gameObject().parent(), &line.engineUI->gameObject());
    line.addPoolFlyGold(*text);
    // A double entry would let two sales be handed the same text at once, so the second return
    // must change nothing. A parked text waits far off at x = 10000 until it is taken again.
    line.addPoolFlyGold(*text); // twice: still one entry
    EXPECT_EQ(text->transform().localPosition().x, 10000.0f);
    EXPECT_EQ(line.poolFlyGold.size(), 1u);
    EXPECT_EQ(line.getPoolFlyGold(), text);
    EXPECT_NE(line.getPoolFlyGold(), text); // none idle: a new one
}

// ---- bad data ---------------------------------------------------------------

TEST_F(LineEngineTest, ALineTemplateThatNamesNoPartIsRefusedByKey) {
    engtest::LogCapture errors;
    // Only beltIn points to a child that does not exist; the other two paths resolve, so the error
    // has to name that key. The second template sets no fields at all. In both cases Instantiate
    // gives null rather than a half-wired line.
    writeTemplate("Prefabs/Lines/brokenLine",
                  R"({"name": "brokenLine", "components": [{"type": "Engine", "fields":
                      {"beltIn": "Belts/Missing", "beltOut": "BeltOut", "engineUI": "EngineUI"}}],
                      "children": [{"name": "BeltOut"}, {"name": "EngineUI"}]})");
    writeTemplate("Prefabs/Lines/noBelts",
                  R"({"name": "noBelts", "components": [{"type": "Engine"}]})");
    EXPECT_EQ(eng::Prefabs::Instantiate("Prefabs/Lines/brokenLine"), nullptr);
    EXPECT_TRUE(anyContains(errors.errors, "component Engine, key 'beltIn'"));
    EXPECT_EQ(eng::Prefabs::Instantiate("Prefabs/Lines/noBelts"), nullptr);
    EXPECT_TRUE(anyContains(errors.errors, "Prefabs/Lines/noBelts.json"));
    EXPECT_TRUE(anyContains(errors.errors, "'engineUI' is missing"));
}

TEST_F(LineEngineTest, AMissingItemTemplateIsSaidOnceAndTheLineGoesOn) {
    // The file has to go before runLine, whose init sets up the cream pool from this template.
    std::filesystem::remove(assets / "Resources/Prefabs/cream/cream.json");
    engtest::LogCapture errors;
    Engine& line = runLine(7, 1);
    std::vector<bool> made;
    for (int i = 0; i < 22; ++i)
        made.push_back(line.createInItemToBeltIn({0.0f, 1.0f}) != nullptr);
    // Indexes 10 and 20 are the 11th and 21st items, the cream turns. A failed turn is still used
    // up, otherwise the 12th would fail as well, so 20 of the 22 are made. Two failures must leave
    // just one message.
    EXPECT_FALSE(made[10]);
    EXPECT_FALSE(made[20]);
    EXPECT_EQ(std::count(made.begin(), made.end(), true), 20);
    EXPECT_EQ(std::count_if(errors.errors.begin(), errors.errors.end(),
                            [](const std::string& e) {
                                return e.find("Prefabs/cream/cream") != std::string::npos;
                            }),
              1);
}

// The record says unlocked, but that is not enough: the line must also be one the factory has.
// Loading textures, selling and running frames on it must all pass without effect on its locked
// state, and the log names the line.
TEST_F(LineEngineTest, ARecordOfALineTheFactoryDoesNotHaveIsIgnored) {
    engtest::LogCapture errors;
    record(45, 3);
    Engine& line = makeLine(45);
    line.init(45, 1);
    line.loadTexture();
    line.sellItem(1, 1);
    frames(30);
    EXPECT_FALSE(line.isUnlock());
    EXPECT_FALSE(line.canCreateItem());
    EXPECT_FALSE(pool->hasPool("line45"));
    EXPECT_TRUE(anyContains(errors.errors, "line 45"));
}

TEST_F(LineEngineTest, ASaveWithALineTheTableDoesNotNameLoadsAndRuns) {
    // A saved archive with an unlocked line 10, read back with a level table
    // of three lines: the lines the table names run, the stray record waits.
    record(10, 7);
    archives->SaveArchive();
    world.reset();
    // The managers object and its pool belonged to the old world, so both pointers have to be set
    // anew before the game starts again.
    world = std::make_unique<eng::World>();
    managers = &world->CreateObject("managers");
    // The tables are read from the real asset folder during startGame. The root then returns to
    // the scratch folder, before the pool and the lines ask for their item templates.
    eng::Resources::setRoot(SW_ASSET_DIR);
    startGame(testing_support::levels({{1, 10, 0, 1}, {2, 20, 0, 2}, {3, 30, 0, 3}}));
    ASSERT_TRUE(game->getEngineInfo(10));
    eng::Resources::setRoot(assets);
    pool = &managers->AddComponent<MyPool>();
    std::vector<Engine*> lines;
    for (int id = 1; id <= 3; ++id) {
        lines.push_back(&makeLine(id));
        lines.back()->init(id, id);
        lines.back()->loadTexture();
    }
    frames(60);
    EXPECT_TRUE(lines[0]->isUnlock());
    EXPECT_GE(lines[0]->tally.materialCreated, 1); // its material machine feeds it
    EXPECT_FALSE(lines[1]->isUnlock());
}
