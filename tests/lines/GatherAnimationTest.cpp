// The reward burst: five bank notes, twelve coins in five groups, one call
// per arriving coin, all on unscaled time.

#include "game/lines/GatherAnimation.h"

#include "engine/core/Time.h"
#include "engine/particles/ParticleEmitter.h"
#include "tests/lines/LinePanelFixture.h"

namespace {

class GatherAnimationTest : public lines_test::LinePanelFixture {
protected:
    void SetUp() override {
        LinePanelFixture::SetUp();
        startGame();
        burst = instantiate("Prefabs/UI/GatherAnimation").GetComponent<GatherAnimationController>();
        ASSERT_NE(burst, nullptr);
        frames(1);
    }
    eng::Vec3 coinAt(int i) const {
        return burst->coinCopyObj[static_cast<std::size_t>(i)]->transform().position();
    }

    GatherAnimationController* burst = nullptr;
    const eng::Vec3 counter{300.0f, 1800.0f, 7.0f};
};

TEST_F(GatherAnimationTest, TemplateWiresFiveRelaysTwelveCoinsAndAParkedGlow) {
    ASSERT_EQ(burst->coinCopy.size(), 5u);
    ASSERT_EQ(burst->coinCopyObj.size(), 12u);
    for (const auto& relay : burst->coinCopy) {
        ASSERT_TRUE(relay);
        EXPECT_NE(relay->_animation.get(), nullptr);
    }
    ASSERT_NE(burst->particle.get(), nullptr);
    EXPECT_EQ(burst->particle->transform().localPosition(), (eng::Vec3{5000, 5000, 0}));
}

TEST_F(GatherAnimationTest, CallsBackOncePerCoinWithinTheLastFlightAfterTheLastNote) {
    eng::Time::setTimeScale(0.0f); // the burst runs on unscaled time
    int arrived = 0;
    double lastArrival = 0, lastNote = 0;
    burst->PlayAnimation(counter, 0, [&] {
        ++arrived;
        lastArrival = eng::Time::unscaledTime();
    });
    EXPECT_EQ(burst->particle->transform().localPosition(), (eng::Vec3{0, 0, 0}));
    EXPECT_TRUE(burst->particle->isEmitting());
    // Note when the last relay's event comes, then pass it on.
    AnimationManager& last = *burst->coinCopy[4];
    auto sendLast = last._callCoinback5;
    ASSERT_FALSE(sendLast.empty());
    last._callCoinback5 = [&, sendLast] {
        lastNote = eng::Time::unscaledTime();
        sendLast.invoke();
    };

    seconds(0.65f);
    EXPECT_GT(arrived, 0);
    EXPECT_LT(arrived, 12);
    seconds(1.2f);
    EXPECT_EQ(arrived, 12);
    ASSERT_GT(lastNote, 0.0);
    EXPECT_LE(lastArrival - lastNote, 0.4 + 2 * kDt);
    EXPECT_EQ(burst->_callbackType, 4);

    // Every coin waits out of sight again, and so does the glow.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(coinAt(i), (eng::Vec3{4000, 4000, 4000})) << i;
    EXPECT_EQ(burst->particle->transform().localPosition(), (eng::Vec3{5000, 5000, 0}));
    EXPECT_FALSE(burst->particle->isEmitting());
}

TEST_F(GatherAnimationTest, AGroupFliesItsCoinsToTheCounterAtZeroDepth) {
    struct Case {
        int group;
        float flight;
    };
    for (const Case& c : {Case{0, 0.4f}, Case{2, 0.4f}, Case{3, 0.4f}, Case{4, 0.2f}}) {
        SCOPED_TRACE(c.group);
        const auto& coins = GatherAnimationController::groupCoins(c.group);
        // Each coin, as its arrival is reported, sits on the counter.
        std::vector<eng::Vec3> landed;
        burst->finishCallBack = [&] { landed.push_back(coinAt(coins[landed.size()])); };
        burst->ShowCoinAnimation(counter, c.group);
        seconds(c.flight - 2 * kDt);
        EXPECT_TRUE(landed.empty());
        seconds(3 * kDt);
        ASSERT_EQ(landed.size(), coins.size());
        for (const eng::Vec3& p : landed) EXPECT_EQ(p, (eng::Vec3{counter.x, counter.y, 0}));
    }
}

TEST_F(GatherAnimationTest, ANewBurstTakesOverTheCallbackOfFlightsUnderWay) {
    int first = 0, second = 0;
    burst->PlayAnimation(counter, 0, [&] { ++first; });
    seconds(0.65f); // the first group is in, the others on their way
    const int before = first;
    EXPECT_GT(before, 0);
    EXPECT_LT(before, 12);
    burst->PlayAnimation(counter, 1, [&] { ++second; });
    seconds(2.0f);
    EXPECT_EQ(first, before);
    EXPECT_EQ(first + second, 24) << "every coin of both bursts arrives";
}

} // namespace
