// The super-cream glow, the machine-building animation, and the ice-cream
// animation objects of every line.

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "game/GameComponents.h"
#include "game/framework/AnimationHelpers.h"
#include "game/lines/CreamEffect.h"
#include "tests/core/GameFixture.h"

using testing_support::GameFixture;

namespace {

// The game's component types are registered before any test body runs, because the prefabs here
// carry components such as CreamEffect that must be known when a template is built.
class CreamEffectTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        registerGameComponents();
    }
    // A null result is recorded with EXPECT because gtest's ASSERT macros can return only from
    // void functions. The null still reaches the caller, so each test checks it before using the
    // object.
    eng::GameObject* make(const std::string& path) {
        eng::GameObject* o = eng::Prefabs::Instantiate(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
};

TEST_F(CreamEffectTest, TheGlowIsMadeOnceThenShownAndHidden) {
    eng::GameObject* cream = make("Prefabs/Animation/cream/creamAni7");
    ASSERT_NE(cream, nullptr);
    auto* effect = cream->GetComponent<CreamEffect>();
    ASSERT_NE(effect, nullptr);

    // Switching off before the first switch on must not build a glow just to hide it: the handle
    // stays empty and no child appears.
    effect->setSuperCream(false);
    EXPECT_FALSE(effect->supperCreamClone);
    EXPECT_EQ(cream->children().size(), 0u);

    effect->setSuperCream(true);
    EXPECT_TRUE(effect->isSupperCream());
    eng::GameObject* glow = effect->supperCreamClone.get();
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->parent(), cream);
    EXPECT_TRUE(glow->activeSelf());
    EXPECT_EQ(glow->transform().localPosition(), (eng::Vec3{0, 0, 0}));

    effect->setSuperCream(false);
    EXPECT_FALSE(effect->isSupperCream());
    EXPECT_FALSE(glow->activeSelf());
    effect->setSuperCream(true);
    // The pointer kept from the first switch on shows that the same object comes back, and the
    // single child that no second glow was added.
    EXPECT_EQ(effect->supperCreamClone.get(), glow);
    EXPECT_TRUE(glow->activeSelf());
    EXPECT_EQ(cream->children().size(), 1u);
}

TEST_F(CreamEffectTest, EveryLinesIceCreamHasItsFlavoursStatesAndEndsItsFill) {
    // k = 19 for line 19, else id div 19 + id mod 19.
    const std::pair<int, int> lines[] = {{1, 1}, {18, 18}, {19, 19}, {20, 2}, {38, 2}, {40, 4}};
    for (const auto& [id, k] : lines) {
        SCOPED_TRACE(id);
        eng::GameObject* o = make("Prefabs/Animation/cream/creamAni" + std::to_string(id));
        ASSERT_NE(o, nullptr);
        auto* animator = o->GetComponent<eng::Animator>();
        auto* control = o->GetComponent<CommonWorkFlow::ControlAnimation>();
        ASSERT_NE(animator, nullptr);
        ASSERT_NE(control, nullptr);
        const std::string create = "creamAni" + std::to_string(k);
        EXPECT_TRUE(animator->hasState(create));
        EXPECT_TRUE(animator->hasState(create + "_daiji"));
        // Starts at -1 so that the 0 expected below can come only from the callback, not from a
        // fill that never ended.
        int ended = -1;
        control->init([&](int r) { ended = r; });
        control->play(create);
        frames(120);
        EXPECT_EQ(ended, 0);
        world->Destroy(*o);
    }
}

// Both runs end at rest with the parts shown; only the moment differs. Without the cue the build
// state is still current 10 frames after play and gives way within the next 120; with it, rest is
// reached inside those 10.
TEST_F(CreamEffectTest, TheBuildingAnimationRestsAfterItsClipOrAtOnceWithTheCue) {
    for (int variant = 1; variant <= 4; ++variant) {
        for (bool cue : {false, true}) {
            SCOPED_TRACE(std::to_string(variant) + (cue ? " with the cue" : ""));
            eng::GameObject* o =
                make("Prefabs/Animation/makeMachine_" + std::to_string(variant));
            ASSERT_NE(o, nullptr);
            auto* animator = o->GetComponent<eng::Animator>();
            auto* ev = o->GetComponent<MyAnimationEvent>();
            ASSERT_NE(ev, nullptr);
            frames(5);
            // Made, it waits unbuilt for the line to start it.
            for (auto& part : o->children()) EXPECT_FALSE(part->activeSelf());
            if (cue) ev->addAniEvent();
            ev->ani.get()->play(MyAnimationEvent::buildState);
            frames(10);
            EXPECT_EQ(animator->currentStateName(),
                      cue ? MyAnimationEvent::restState : MyAnimationEvent::buildState);
            frames(120);
            EXPECT_EQ(animator->currentStateName(), MyAnimationEvent::restState);
            for (auto& part : o->children()) EXPECT_TRUE(part->activeSelf());
            world->Destroy(*o);
        }
    }
}

// Both copies come from one template and only the first gets the cue. If addAniEvent changed a
// clip shared by the two, the second would also be resting after 10 frames.
TEST_F(CreamEffectTest, TheCueGoesIntoThisObjectsOwnClipOnly) {
    eng::GameObject* a = make("Prefabs/Animation/makeMachine_1");
    eng::GameObject* b = make("Prefabs/Animation/makeMachine_1");
    ASSERT_TRUE(a && b);
    a->GetComponent<MyAnimationEvent>()->addAniEvent();
    for (auto* o : {a, b}) o->GetComponent<MyAnimationEvent>()->ani.get()->play("makeMachine_1");
    frames(10);
    EXPECT_EQ(a->GetComponent<eng::Animator>()->currentStateName(), "makeMachine_1daiji");
    EXPECT_EQ(b->GetComponent<eng::Animator>()->currentStateName(), "makeMachine_1");
}

} // namespace
