// The animation resources of the moving parts: every state the code plays
// exists, and the crushing blocks really meet and really open.

#include <algorithm>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/res/Resources.h"
#include "game/lines/Grinders.h"
#include "tests/engine/EngineTestSupport.h"

namespace {
// Checks the shipped animation assets directly, with no game or world running. The fixture points
// the resource root at the asset directory for the length of a test and then puts the former root
// back, since that root is shared by whatever runs next in the process. One test looks up states
// by name in their controllers, the other samples a clip's tracks and measures the space between
// the two blocks.
class PartAnimationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        old = eng::Resources::root();
        eng::Resources::setRoot(SW_ASSET_DIR);
    }
    void TearDown() override { eng::Resources::setRoot(old); }
    std::filesystem::path old;
};
} // namespace

TEST_F(PartAnimationsTest, EveryStateThePartsPlayExists) {
    engtest::LogCapture errors;
    const struct {
        const char* controller;
        std::vector<const char*> states;
    } cases[] = {
        {"Animations/MaterialMachine", {"materialMachine", "materialMachine_red"}},
        {"Animations/Huosai", {"huosai", "huosai_1"}},
        {"Animations/GearGrinderBlock", {GearGrinderBlock::kCrushState}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.controller);
        auto ctrl = eng::AnimatorController::load(c.controller);
        ASSERT_NE(ctrl, nullptr);
        for (const char* s : c.states) {
            // A missing name gives a negative index, so the ASSERT must come before the casts
            // below, which would turn it into a huge array index.
            const int i = ctrl->indexOf(s);
            ASSERT_GE(i, 0) << s;
            EXPECT_NE(ctrl->states[static_cast<std::size_t>(i)].clip, nullptr) << s;
            EXPECT_TRUE(ctrl->states[static_cast<std::size_t>(i)].loop) << s;
        }
    }
    EXPECT_TRUE(errors.errors.empty());
}

TEST_F(PartAnimationsTest, CrushingBlocksMeetAndOpenWiderThanAnItem) {
    auto clip = eng::AnimationClip::load("Animations/GearGrinderBlock/crush");
    ASSERT_NE(clip, nullptr);
    const eng::AnimationTrack* left = nullptr;
    const eng::AnimationTrack* right = nullptr;
    for (const auto& t : clip->tracks) {
        if (t.path == "huang_GearLeft") left = &t;
        if (t.path == "huang_GearRight") right = &t;
    }
    ASSERT_TRUE(left && right);
    // The faces sit 0.35 inside each block's centre (the template's markers).
    float closest = 1e9f, widest = 0.0f;
    // Samples the clip at steps of a hundredth of its length and keeps the extremes, so the test
    // doesn't depend on when the blocks meet.
    for (float t = 0.0f; t <= clip->length; t += clip->length / 100.0f) {
        // With faces 0.35 inside the centres, the gap is the distance between centres less 0.7:
        // centres at -0.45 and 0.45 leave 0.2, the most allowed at the closest point. The widest
        // gap must pass 0.56, the width of an item of radius 0.28.
        const float gap = (right->sampleNumbers(t)[0] - 0.35f) - (left->sampleNumbers(t)[0] + 0.35f);
        closest = std::min(closest, gap);
        widest = std::max(widest, gap);
    }
    EXPECT_LE(closest, 0.2f);
    EXPECT_GT(widest, 2 * 0.28f); // a material item drops in between
}
