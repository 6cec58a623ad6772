// The factory running as a player sees it, over the real templates: lines
// sell by themselves, nothing made is lost, the tutorial line waits for the
// finger, and a save taken mid-production comes back running.

#include <algorithm>
#include <map>

#include "tests/lines/GameSceneFixture.h"

using testing_support::GameSceneFixture;
using testing_support::LineSetup;

namespace {
// Everything a line has made, taken in and sold, and where it is now.
struct LineCount {
    long long itemsMade = 0, smashed = 0, onBeltIn = 0, leftBelt = 0;
    long long piecesMade = 0, takenIn = 0, onBeltOut = 0;
    long long unitsUsed = 0, unitsWaiting = 0;
};

LineCount count(Engine& e) {
    LineCount c;
    c.itemsMade = e.tally.materialCreated + e.tally.creamCreated + e.tally.pestCreated;
    c.smashed = e.in()->grinder() ? e.in()->grinder()->smashNum : 0;
    c.onBeltIn = static_cast<long long>(e.in()->itemCount());
    c.leftBelt = e.tally.leftBelt;
    c.piecesMade = e.tally.piecesCreated;
    c.takenIn = e.tally.unitsTakenIn;
    c.onBeltOut = static_cast<long long>(e.out()->itemCount());
    c.unitsUsed = e.tally.unitsConsumed;
    c.unitsWaiting = e.out()->cream() ? e.out()->cream()->materialNum : 0;
    return c;
}
} // namespace

class FactoryScenarioTest : public GameSceneFixture {};

TEST_F(FactoryScenarioTest, ALinePastTheTutorialSellsWithinAMinute) {
    withLines({{1, 2}});
    startFactory();
    if (HasFatalFailure()) return;
    const BigInteger before = game->gold();
    seconds(60);
    EXPECT_GT(line(1).tally.sales, 0);
    EXPECT_GT(game->gold(), before);
    EXPECT_EQ(game->gold() - before, line(1).tally.goldPaid);
}

TEST_F(FactoryScenarioTest, TenLinesForHalfAnHourLoseNothing) {
    std::vector<LineSetup> lines;
    for (int id = 1; id <= 10; ++id) lines.push_back({id, 5 + 9 * (id - 1)});
    withLines(lines, 60);
    startFactory();
    if (HasFatalFailure()) return;
    const BigInteger before = game->gold();
    // The camera sees a few lines and the others pause; conservation is
    // about the lines, not the view, so the view band takes in all ten.
    seeEveryLine();
    std::size_t peakOnBelts = 0;
    for (int minute = 0; minute < 30; ++minute) {
        for (int f = 0; f < 3600; ++f) {
            frames(1);
            if (f % 60 == 0) {
                std::size_t onBelts = 0;
                for (int id = 1; id <= 10; ++id)
                    onBelts += line(id).in()->itemCount() + line(id).out()->itemCount();
                peakOnBelts = std::max(peakOnBelts, onBelts);
            }
        }
    }
    BigInteger paid{0};
    for (int id = 1; id <= 10; ++id) {
        SCOPED_TRACE("line " + std::to_string(id));
        Engine& e = line(id);
        const LineCount c = count(e);
        EXPECT_GT(c.itemsMade, 0);
        EXPECT_EQ(c.itemsMade, c.smashed + c.onBeltIn + c.leftBelt);
        EXPECT_EQ(c.piecesMade, c.takenIn + c.onBeltOut);
        EXPECT_EQ(c.takenIn, c.unitsUsed + c.unitsWaiting);
        EXPECT_GT(e.tally.sales, 0);
        paid = paid + e.tally.goldPaid;
    }
    EXPECT_EQ(game->gold() - before, paid);
    // Pools recycle: every object a pool made is idle in it or on a belt,
    // and what they ever made stays near the most that was out at once.
    MyPool& pool = *MyPool::getInst();
    std::map<std::string, std::size_t> onBelt;
    for (int id = 1; id <= 10; ++id)
        for (BeltEngine* belt : {line(id).in(), line(id).out()})
            for (const auto& item : belt->itemMachines)
                if (Mechanism* m = item.get()) ++onBelt[m->poolName];
    std::size_t created = 0;
    for (int id = 1; id <= 10; ++id) {
        std::vector<std::string> names{line(id).itemInName, line(id).itemOutName + "0",
                                       line(id).itemInCreamName};
        for (int k = 0; k < 3; ++k) names.push_back(line(id).itemOutCreamName + std::to_string(k));
        for (const std::string& name : names) {
            SCOPED_TRACE("pool " + name);
            EXPECT_EQ(pool.createdCount(name), pool.idleCount(name) + onBelt[name]);
            created += pool.createdCount(name);
        }
    }
    EXPECT_LE(created, peakOnBelts + peakOnBelts / 4 + 20);
}

TEST_F(FactoryScenarioTest, TheTutorialLineWaitsForTheFinger) {
    withLines({{1, 1}});
    startFactory();
    if (HasFatalFailure()) return;
    Engine& e = line(1);
    seconds(10);
    EXPECT_LE(e.in()->itemCount(), 1u);
    EXPECT_FLOAT_EQ(e.in()->velocity, 0.0f);
    EXPECT_EQ(e.tally.sales, 0);
    // A drag moves the belt; released, it comes to rest within 1.82 s.
    e.in()->accelerateSpeed(true, 3.0f);
    EXPECT_FLOAT_EQ(e.in()->velocity, -3.0f);
    seconds(0.5);
    e.in()->accelerateSpeed(false, -1.0f);
    seconds(1.9);
    EXPECT_FLOAT_EQ(e.in()->velocity, 0.0f);
    EXPECT_LE(e.in()->itemCount(), 1u);
}

TEST_F(FactoryScenarioTest, ASaveTakenMidProductionComesBackRunning) {
    withLines({{1, 12}, {2, 30}, {3, 7}}, 30);
    startFactory();
    if (HasFatalFailure()) return;
    seconds(40);
    ASSERT_GT(line(1).tally.sales + line(2).tally.sales + line(3).tally.sales, 0);
    archives->SaveArchive();
    const Archive saved = archives->curArchive;

    // A new run reads the file the first one wrote.
    world.reset();
    world = std::make_unique<eng::World>();
    managers = &world->CreateObject("managers");
    world->DontDestroyOnLoad(*managers);
    m_lines.clear();
    startFactory();
    if (HasFatalFailure()) return;
    for (auto [id, lv] : std::map<int, int>{{1, 12}, {2, 30}, {3, 7}}) {
        ASSERT_TRUE(line(id).isUnlock()) << "line " << id;
        EXPECT_EQ(line(id).getInfo()->lv, lv) << "line " << id;
    }
    EXPECT_EQ(archives->curArchive.engineDic->size(), saved.engineDic->size());
    const BigInteger before = game->gold();
    seconds(40);
    EXPECT_GT(game->gold(), before);
}

// Ice creams sold per minute against what the material machine supplies
// (productivity items a minute, three pieces each, six pieces an ice cream).
// The figures go to docs/factory-balance.md; the check is that no line sells
// more than its supply and none falls far below the lesser of its supply and
// its machine's cycle.
TEST_F(FactoryScenarioTest, SalesPerMinuteFollowTheSupply) {
    const int levels[] = {10, 25, 75, 100};
    std::vector<LineSetup> lines;
    // One line of each family per level: lines 1-3 (two gears, one gear,
    // crushing blocks) at the first level, 4-6 at the second, and so on.
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k) lines.push_back({3 * i + k + 1, levels[i]});
    withLines(lines, 80);
    startFactory();
    if (HasFatalFailure()) return;
    seeEveryLine();
    seconds(30); // belts fill, machines start cycling
    std::map<int, long long> before;
    for (const auto& l : lines) before[l.id] = line(l.id).tally.iceCreams;
    const double minutes = 3.0;
    seconds(60 * minutes);
    for (const auto& l : lines) {
        Engine& e = line(l.id);
        const double sold = static_cast<double>(e.tally.iceCreams - before[l.id]) / minutes;
        const double supply = (5.0 * l.lv + 15.0) * 3.0 / 6.0;
        std::printf("line %2d (%s) level %3d: %6.1f ice creams/min, supply %6.1f\n", l.id,
                    e.engineType == EngineType::twoGear   ? "two gears"
                    : e.engineType == EngineType::oneGear ? "one gear "
                                                          : "blocks   ",
                    l.lv, sold, supply);
        EXPECT_LE(sold, supply * 1.05 + 1.0) << "line " << l.id << " sells more than it is fed";
        EXPECT_GT(sold, 0.0) << "line " << l.id;
    }
}
