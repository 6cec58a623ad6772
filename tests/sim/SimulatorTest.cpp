// The simulator's own arithmetic and the player's rules; its agreement with
// the real scene is SimMatchesGameTest.

#include "game/sim/Simulator.h"

#include <gtest/gtest.h>
#include <map>

namespace {

sim::Options options(bool videos, double days) {
    sim::Options o;
    o.strategy.videos = videos;
    o.days = days;
    return o;
}

// Jumping to the moment a purchase becomes affordable lands where stepping
// every few seconds would: the same milestones at the same times.
TEST(SimulatorTest, JumpsLandWhereSmallStepsDo) {
    std::vector<sim::Milestone> jumped, stepped;
    for (double step : {0.0, 5.0}) {
        sim::SimGame game(SW_ASSET_DIR);
        sim::Options o = options(false, 0.5);
        o.sampleSeconds = step;
        sim::Simulator s(game.game(), o);
        s.run();
        (step == 0.0 ? jumped : stepped) = s.milestones();
    }
    ASSERT_GT(jumped.size(), 20u);
    ASSERT_EQ(jumped.size(), stepped.size());
    for (std::size_t i = 0; i < jumped.size(); ++i) {
        EXPECT_EQ(jumped[i].kind, stepped[i].kind) << i;
        EXPECT_EQ(jumped[i].id, stepped[i].id) << i;
        // Income is cut at whole milliseconds at every boundary.
        EXPECT_NEAR(jumped[i].seconds, stepped[i].seconds, 0.5) << i;
    }
}

// Lines open at their level, or earlier by videos only with videos; a line
// is reborn only at level 100 with two higher lines open, and only with videos.
TEST(SimulatorTest, UnlocksAndRebirthsFollowTheGamesRules) {
    for (bool videos : {false, true}) {
        SCOPED_TRACE(videos ? "every video" : "no videos");
        sim::SimGame game(SW_ASSET_DIR);
        sim::Simulator s(game.game(), options(videos, 2.0 / 24.0));
        s.run();
        int level = 1, open = 1, early = 0, rebirths = 0;
        for (const auto& [t, a] : s.actions()) {
            switch (a.kind) {
            case sim::Action::playerLevel:
                level = a.id;
                break;
            case sim::Action::unlock:
                EXPECT_EQ(a.id, open + 1);
                open = a.id;
                if (level < sim::Player::openingLevel(a.id)) {
                    ++early;
                    EXPECT_TRUE(videos) << "line " << a.id << " opened early without a video";
                    EXPECT_NE(a.id, 2) << "line 2 offers no video";
                }
                break;
            case sim::Action::rebirth:
                ++rebirths;
                EXPECT_TRUE(videos);
                EXPECT_GE(open - a.id, 2) << "line " << a.id;
                EXPECT_LE(a.level, 3);
                break;
            default:
                break;
            }
        }
        if (videos) {
            EXPECT_GT(early, 0);
            EXPECT_GT(rebirths, 0);
            EXPECT_EQ(game.game().globalSellScale, 100 + 2 * rebirths);
        }
    }
}

} // namespace
