#include "tests/lines/GameSceneFixture.h"

using testing_support::GameSceneFixture;

// At level 75 a line makes pieces closer together than a piece is wide; they
// must all ride to the intake instead of piling on the output belt, and the
// crushing blocks must not let items fly past them without pieces.
class LineOutputBelt : public GameSceneFixture {};

TEST_F(LineOutputBelt, EveryKindTakesInItsPiecesAtLevel75) {
    withLines({{1, 75}, {2, 75}, {3, 75}}, 80);
    startFactory();
    seeEveryLine();
    frames(60 * 60);
    for (int id = 1; id <= 3; ++id) {
        SCOPED_TRACE("line " + std::to_string(id));
        Engine& e = line(id);
        const long long made = e.tally.piecesCreated;
        const long long onBelt = static_cast<long long>(e.out()->itemCount());
        EXPECT_GT(made, 3 * (e.in()->grinder()->smashNum - 5));
        EXPECT_LT(onBelt, 60);
        EXPECT_NEAR(static_cast<double>(e.tally.unitsTakenIn), static_cast<double>(made - onBelt), 10.0);
    }
}
