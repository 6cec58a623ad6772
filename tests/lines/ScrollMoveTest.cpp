// The finger on the factory view: when a touch becomes a drag, the inertia
// after it, the bounce back at either limit, flick speeds, and touches the
// game does not take.

#include "engine/tween/Tween.h"
#include "game/save/Config.h"
#include "tests/lines/FactoryFixture.h"

using testing_support::FactoryFixture;

// Drives the scroll handling with simulated touches and frames, then checks where the camera ends
// up and which flags are set. A gesture is a run of pressed samples closed by a released one, and
// frames(n) lets n sixtieths of a second pass. Movement comes from the difference between
// neighbouring samples, so the order of the touch calls is part of each case. The bounce tests
// skip the gesture and set the camera and speed directly.
class ScrollMoveTest : public FactoryFixture {
protected:
    // Forty lines, seven records: the camera starts well inside its limits.
    void SetUp() override {
        FactoryFixture::SetUp();
        buildFactory(40, 7);
        start = cameraY();
    }
    float start = 0.0f;
};

TEST_F(ScrollMoveTest, ATouchBecomesADragOnlyPastTheThreshold) {
    touch(true, 0.0f, 0.0f);
    touch(true, 0.0f, 0.5f);
    EXPECT_FALSE(move->isDrag);
    EXPECT_FLOAT_EQ(cameraY(), start);
    // 0.9 in all: from this sample on the view follows the finger.
    touch(true, 0.0f, 0.9f);
    EXPECT_TRUE(move->isDrag);
    // Movement counts from the previous sample, not from where the finger landed: 0.9 - 0.5 = 0.4.
    // The camera goes the opposite way to the finger.
    EXPECT_NEAR(cameraY(), start - 0.4f, 1e-4f);
    touch(true, 0.0f, 1.9f);
    EXPECT_NEAR(cameraY(), start - 1.4f, 1e-4f);
    touch(false, 0.0f, 1.9f);
}

TEST_F(ScrollMoveTest, InertiaCarriesOnAtHalfTheLastSpeedAndDiesAway) {
    touch(true, 0.0f, 0.0f);
    touch(true, 0.0f, 1.0f);
    touch(true, 0.0f, 1.6f);
    const float released = cameraY();
    touch(false, 0.0f, 1.6f);
    EXPECT_FALSE(move->isDrag && !move->autoMove);
    frames(30);
    EXPECT_FALSE(move->autoMove);
    // Half of the last 0.6, less 10 per second each frame, in the finger's direction.
    float d = 0.3f, expected = released;
    // The last pass still subtracts a d that has gone below zero: 0.3 gives steps of 0.1333 and
    // -0.0333, so the view ends 0.1 from where it was released.
    while (d > 0.0f) {
        d -= 10.0f / 60.0f;
        expected -= d;
    }
    EXPECT_NEAR(cameraY(), expected, 1e-4f);
}

TEST_F(ScrollMoveTest, PastEitherLimitTheViewBouncesBack) {
    struct Case {
        const char* end;
        bool top;
    };
    for (const Case c : {Case{"top", true}, Case{"bottom", false}}) {
        SCOPED_TRACE(c.end);
        const float limit = c.top ? move->dragMaxY : move->dragMinY;
        const float sign = c.top ? 1.0f : -1.0f;
        move->setCameraY(limit + sign * 1.5f);
        move->deltaY = 0.3f;
        // With inertia running beforehand, the check below shows that the bounce stops it.
        move->autoMove = true;
        move->checkOutline(true);
        EXPECT_FALSE(move->autoMove);
        EXPECT_TRUE(eng::tweens::isTweening(ScrollMove::kBounceTweenId));
        frames(27); // 0.45 s
        EXPECT_NEAR(cameraY(), limit + sign * 0.3f, 0.01f);
        frames(23); // 0.35 s more, and a little
        EXPECT_FLOAT_EQ(cameraY(), limit);
        EXPECT_FALSE(eng::tweens::isTweening(ScrollMove::kBounceTweenId));
    }
}

TEST_F(ScrollMoveTest, ATouchDuringTheBounceLeavesTheViewAtTheLimit) {
    move->setCameraY(move->dragMaxY + 1.5f);
    move->deltaY = 0.3f;
    move->checkOutline(true);
    frames(10);
    touch(true, 0.0f, 0.0f);
    // The view jumps the rest of the way at once instead of stopping where the tween had got to.
    EXPECT_FLOAT_EQ(cameraY(), move->dragMaxY);
    frames(60);
    EXPECT_FLOAT_EQ(cameraY(), move->dragMaxY);
    touch(false, 0.0f, 0.0f);
}

TEST_F(ScrollMoveTest, FlickSpeedIsFiveTimesTheFingersStepCappedAtFiveEitherWay) {
    struct Case {
        float step;
        bool flick;
        float deltaX;
    };
    const float y = lineY(7) - cameraY();
    // The speed carries no sign: 0.3 * 5 = 1.5, 2.0 * 5 = 10 is cut to 5, and -1.5 also gives +5.
    // Steps of -0.5 and 0.01 are no flick and leave the speed at 0.
    for (const Case c : {Case{0.3f, true, 1.5f}, Case{2.0f, true, 5.0f},
                         Case{-1.5f, true, 5.0f}, Case{-0.5f, false, 0.0f},
                         Case{0.01f, false, 0.0f}}) {
        SCOPED_TRACE(c.step);
        touch(true, 0.0f, y);
        touch(true, c.step, y);
        EXPECT_EQ(move->accelerateX, c.flick);
        EXPECT_EQ(lines->accelerating, c.flick);
        EXPECT_NEAR(move->preDeltaX, c.deltaX, 1e-4f);
        touch(false, c.step, y);
        EXPECT_FALSE(lines->accelerating);
    }
}

TEST_F(ScrollMoveTest, AFlickThatStopsGettingFasterLetsTheBeltsGo) {
    const float y = lineY(7) - cameraY();
    touch(true, 0.0f, y);
    touch(true, 0.4f, y);
    // Fatal on failure, since the checks below would prove nothing about a belt that never sped
    // up.
    ASSERT_TRUE(line(7).in()->isAccelerate);
    touch(true, 0.6f, y); // slower than the step before
    EXPECT_FALSE(line(7).in()->isAccelerate);
    EXPECT_FALSE(lines->accelerating);
    touch(false, 0.6f, y);
}

TEST_F(ScrollMoveTest, TouchesAreIgnoredWhileTheGameHoldsTheFactoryOrTheShopIsOpen) {
    for (const char* why : {"control", "shop"}) {
        SCOPED_TRACE(why);
        // Each round closes just one of the two gates, so neither can stand in for the other.
        game->canControl = std::string(why) != "control";
        Config::isInShopPanel = std::string(why) == "shop";
        touch(true, 0.0f, 0.0f);
        touch(true, 0.0f, 2.0f);
        touch(true, 1.0f, 3.0f);
        touch(false, 1.0f, 3.0f);
        EXPECT_FLOAT_EQ(cameraY(), start);
        EXPECT_FALSE(lines->accelerating);
        EXPECT_EQ(game->dragNum, 0);
    }
    // This flag is global and outlives the fixture, so it must not stay true for later tests.
    Config::isInShopPanel = false;
}
