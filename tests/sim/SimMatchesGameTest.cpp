// The simulator against the real scene: the same player, from the end of the
// tutorial, for the first ten game minutes. The simulator's one model (what
// a line sells a minute, game/sim/RateModel.h) is checked here; the rest is
// the game's own code on both sides.

#include "game/data/GameDataUtils.h"
#include "game/sim/Simulator.h"
#include "tests/lines/GameSceneFixture.h"

#include <cstdio>
#include <map>

namespace {

using namespace testing_support;

constexpr int kMinutes = 10;

struct Minute {
    int playerLevel = 0;
    int linesOpen = 0;
    int levelsBought = 0;
    double salesGold = 0.0; // gold paid by sales so far
};

struct Played {
    std::vector<Minute> minutes;           // at the end of minutes 1 to 10
    std::map<std::string, double> firstAt; // first time of each unlock and player level
};

double toDouble(const BigInteger& v) {
    return std::stod(v.toString());
}

int linesOpen(const GameMgr& gm) {
    return gm.getUnlockEngineNum();
}

void note(Played& run, const sim::Action& a, double t) {
    if (a.kind == sim::Action::unlock || a.kind == sim::Action::playerLevel)
        run.firstAt.emplace(sim::describe(a), t);
}

class SimMatchesGameTest : public GameSceneFixture {
protected:
    Played simulate(const sim::Strategy& strategy) {
        Played run;
        {
            sim::SimGame fresh(SW_ASSET_DIR);
            sim::Options o;
            o.strategy = strategy;
            o.days = kMinutes * 60.0 / 86400.0;
            sim::Simulator s(fresh.game(), o);
            int levels = 0;
            std::size_t seen = 0;
            for (int m = 1; m <= kMinutes; ++m) {
                s.run(m * 60.0);
                for (; seen < s.actions().size(); ++seen) {
                    const auto& [t, a] = s.actions()[seen];
                    if (a.kind == sim::Action::lineLevel) ++levels;
                    note(run, a, t);
                }
                run.minutes.push_back(
                    {fresh.game().level, linesOpen(fresh.game()), levels, toDouble(s.salesGold())});
            }
        }
        // The simulator's game state had the clock to itself.
        eng::WallClock::pin(fixedNow());
        return run;
    }

    Played play(const sim::Strategy& strategy) {
        Played run;
        withLines({{1, 2}}, 1);
        beforeLoad = [this](Archive& a) {
            a.needExp = data->levelData.getConfigByLv(1)->getExp().toString();
            a.lastOffLineTime = GameDataUtils::getCurTicks();
        };
        startFactory();
        if (HasFatalFailure()) return run;
        // The level-up panel's callback and the unlock view refresh the
        // line's ice-cream machine (its nozzles) after the game state changed.
        const sim::Player player(strategy, [this](int id) {
            if (BeltEngine* out = line(id).out())
                if (Mechanism* machine = out->cream()) machine->upGrade();
        });
        int levels = 0;
        constexpr int kActEvery = 6; // frames: the player looks ten times a second
        for (int frame = 0; frame < kMinutes * 3600; frame += kActEvery) {
            for (const sim::Action& a : player.act(*game)) {
                if (a.kind == sim::Action::lineLevel) ++levels;
                note(run, a, frame / 60.0);
            }
            frames(kActEvery);
            if ((frame + kActEvery) % 3600 == 0) {
                BigInteger sales(0);
                for (auto& [id, info] : *game->engineDic)
                    if (info && info->state == kEngineStateUnlocked)
                        sales = sales + line(id).tally.goldPaid;
                run.minutes.push_back({game->level, linesOpen(*game), levels, toDouble(sales)});
            }
        }
        return run;
    }
};

// Tolerances, from the measured runs (seed 7): the model pays a new line
// level at once, while the real machine takes a few seconds to bring the
// items in flight up to the new speed, so in the first two minutes, when
// line 1 climbs from level 2 to 100 a level every second or so, the model
// runs ahead (22 % more sales in minute 2); from minute 3 on a minute's
// sales agree within about 1 %, and every level-up and unlock comes 6 to
// 13 s earlier in the model than in the game.
TEST_F(SimMatchesGameTest, FirstTenMinutesMatchTheRealScene) {
    const sim::Strategy strategy; // cheapest level, no videos
    const Played model = simulate(strategy);
    const Played real = play(strategy);
    if (HasFatalFailure()) return;
    ASSERT_EQ(model.minutes.size(), real.minutes.size());
    for (std::size_t i = 0; i < real.minutes.size(); ++i) {
        const Minute& m = model.minutes[i];
        const Minute& r = real.minutes[i];
        std::printf("minute %2zu: level %d/%d lines %d/%d levels bought %3d/%3d sales %.4g/%.4g\n",
                    i + 1, m.playerLevel, r.playerLevel, m.linesOpen, r.linesOpen, m.levelsBought,
                    r.levelsBought, m.salesGold, r.salesGold);
        if (i < 1) continue;
        EXPECT_NEAR(m.levelsBought, r.levelsBought, 3) << "minute " << i + 1;
        if (i < 2) continue;
        const double modelMinute = m.salesGold - model.minutes[i - 1].salesGold;
        const double realMinute = r.salesGold - real.minutes[i - 1].salesGold;
        EXPECT_NEAR(modelMinute / realMinute, 1.0, 0.05) << "sales in minute " << i + 1;
    }
    EXPECT_NEAR(model.minutes.back().salesGold / real.minutes.back().salesGold, 1.0, 0.05);
    EXPECT_GE(real.firstAt.size(), 6u) << "ten minutes reach player level 7 and line 2";
    for (const auto& [what, t] : real.firstAt) {
        const auto it = model.firstAt.find(what);
        ASSERT_NE(it, model.firstAt.end()) << what << " at " << t << " s only in the game";
        std::printf("%-20s game %6.1f s, sim %6.1f s\n", what.c_str(), t, it->second);
        EXPECT_NEAR(it->second, t, 20.0) << what;
    }
    EXPECT_EQ(model.firstAt.size(), real.firstAt.size());
}

} // namespace
