#include "tests/lines/GameSceneFixture.h"

using testing_support::GameSceneFixture;

// From level 75 a line makes pieces closer together than a piece is wide; they
// must all ride to the intake instead of piling on the output belt. At level
// 100 items leave the input belt at 6 units a second: none may fly past the
// grinder, and no piece may miss the output belt and fall for ever.
struct Run {
    int level;
    unsigned seed; // the crushing blocks' pile is different with every draw
};
class LineOutputBelt : public GameSceneFixture, public testing::WithParamInterface<Run> {};

TEST_P(LineOutputBelt, EveryKindTakesInItsPieces) {
    {
        const int lv = GetParam().level;
        eng::Random::seed(GetParam().seed);
        withLines({{1, lv}, {2, lv}, {3, lv}}, 100);
        startFactory();
        if (HasFatalFailure()) return;
        seeEveryLine();
        frames(60 * 60);
        for (int id = 1; id <= 3; ++id) {
            SCOPED_TRACE("line " + std::to_string(id));
            Engine& e = line(id);
            const long long made = e.tally.piecesCreated;
            const long long onBelt = static_cast<long long>(e.out()->itemCount());
            EXPECT_GT(made, 3 * (e.in()->grinder()->smashNum - 5));
            EXPECT_LT(onBelt, 60);
            EXPECT_EQ(e.tally.fallLost, 0);
            EXPECT_EQ(e.tally.piecesLost, 0);
            EXPECT_NEAR(static_cast<double>(e.tally.unitsTakenIn),
                        static_cast<double>(made - onBelt), 10.0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(HighLevels, LineOutputBelt,
                         testing::Values(Run{75, 7}, Run{100, 7}, Run{100, 3}, Run{100, 11}),
                         [](const testing::TestParamInfo<Run>& p) {
                             return "Level" + std::to_string(p.param.level) + "Seed" +
                                    std::to_string(p.param.seed);
                         });
