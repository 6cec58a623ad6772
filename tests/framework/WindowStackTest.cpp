// The framework window stack: open, cover, close and the back stack.

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/scene/Prefabs.h"
#include "engine/res/Resources.h"
#include "engine/scene/World.h"
#include "game/GameComponents.h"
#include "game/framework/WindowStack.h"

using namespace CommonWorkFlow::UIBase;

namespace {
// OnReInit is counted so that a test can tell a view being shown again from one that merely stayed
// up: in the first test A reads 1 after its own open and 2 once closing B brings it back.
struct CountingView : BaseView {
    int reInits = 0;
    void OnReInit() override { ++reInits; }
};

class WindowStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Time::reset();
        registerGameComponents();
        eng::Resources::setRoot(std::string(SW_TEST_DATA_DIR) + "/res");
        eng::Prefabs::clearCache();
        pm = PanelManager::instance(); // no canvas template here: a bare one
        ASSERT_TRUE(pm);
        // Reached only when pm is set: the ASSERT above returns from SetUp, so a null manager is
        // not dereferenced here.
        ws = pm->windowswitch.get();
    }
    // Every window comes from the same view prefab, so the name is what tells two of them apart.
    // The result is null when OpenPanel gives no view, which callers check before using it.
    CountingView* open(const std::string& name, OpenPanelType type = OpenPanelType::Open_Mul,
                       bool destroy = false) {
        return pm->OpenPanel<CountingView>(name, "Prefabs/UI/Views/view", type, false, nullptr,
                                           destroy);
    }
    // False covers two cases, no child of that name and a child that is switched off; a test that
    // cares which one it is has to ask Find itself.
    bool visible(const std::string& name) {
        auto* o = pm->UITransform()->Find(name);
        return o && o->activeSelf();
    }
    eng::World world;
    PanelManager* pm = nullptr;
    WindowSwitch* ws = nullptr;
};
} // namespace

TEST_F(WindowStackTest, ClosingShowsThePreviousViewAgain) {
    CountingView* a = open("A");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->reInits, 1);
    open("B");
    EXPECT_FALSE(visible("A"));
    EXPECT_TRUE(visible("B"));
    EXPECT_EQ(ws->PeekStack(), "A");
    pm->CloseCurrentPanel();
    EXPECT_TRUE(visible("A"));
    EXPECT_FALSE(visible("B"));
    EXPECT_EQ(ws->curPanel->name, "A");
    EXPECT_EQ(a->reInits, 2);
    // B was opened without the destroy flag, so closing it only hides it and both views stay in
    // the table.
    EXPECT_EQ(ws->mPanelDic.size(), 2u);
}

TEST_F(WindowStackTest, SameNameTwicePushesNothing) {
    CountingView* a = open("A");
    EXPECT_EQ(open("A"), a);
    EXPECT_TRUE(ws->preStack.empty());
    EXPECT_EQ(pm->UITransform()->children().size(), 1u);
}

TEST_F(WindowStackTest, NotDisableLeavesTheViewBelowVisible) {
    open("A");
    open("B", OpenPanelType::Open_NotDisable);
    EXPECT_TRUE(visible("A"));
    pm->CloseCurrentPanel();
    EXPECT_TRUE(visible("A"));
    EXPECT_EQ(ws->curPanel->name, "A");
}

TEST_F(WindowStackTest, SingleKeepsTheStackDownToTheBuildPanel) {
    for (const char* n : {"A", "BuildFuncPanel", "C", "D"}) open(n);
    // D is current here, with A, BuildFuncPanel and C before it. The single open drops C and stops
    // at BuildFuncPanel, which stays on the stack and becomes prePanel.
    open("E", OpenPanelType::Open_Single);
    EXPECT_EQ(ws->preStack, (std::vector<std::string>{"A", "BuildFuncPanel"}));
    EXPECT_EQ(ws->prePanel->name, "BuildFuncPanel");

    ws->CloseAllWindow();
    for (const char* n : {"P", "Q"}) open(n);
    open("R", OpenPanelType::Open_Single);
    // No build panel: the stack runs out and prePanel stays as it was.
    EXPECT_TRUE(ws->preStack.empty());
}

TEST_F(WindowStackTest, CloseSomeClosesTwoAndDestroyedViewsLeaveTheTable) {
    open("A");
    open("B");
    open("C", OpenPanelType::Open_Mul, true);
    pm->CloseSomePanel();
    EXPECT_EQ(ws->curPanel->name, "A");
    // C was opened with the destroy flag, so its entry goes at the close itself, one step before
    // its object does.
    EXPECT_EQ(ws->mPanelDic.count("C"), 0u);
    world.frame(1.0f / 60.0f); // destruction happens at the end of the frame
    EXPECT_EQ(pm->UITransform()->Find("C"), nullptr);
    EXPECT_EQ(pm->OpenPanel<CountingView>("X", "Prefabs/UI/Views/missing", OpenPanelType::Open_Mul),
              nullptr);
    EXPECT_EQ(ws->curPanel->name, "A");
}

TEST_F(WindowStackTest, AViewThatDestroyedItselfIsForgottenWhenTheNextOneOpens) {
    open("A");
    CountingView* b = open("B");
    ASSERT_TRUE(b);
    // This goes round PanelManager, so the window stack is not told and still holds B as current
    // until the next open.
    b->DestroySelf();
    world.frame(1.0f / 60.0f); // B is freed here, still the current window
    CountingView* c = open("C");
    ASSERT_TRUE(c);
    EXPECT_TRUE(visible("C"));
    EXPECT_EQ(ws->preStack, (std::vector<std::string>{"A"})) << "B is not on the back stack";
    EXPECT_EQ(ws->mPanelDic.count("B"), 0u);
    pm->CloseCurrentPanel();
    EXPECT_TRUE(visible("A"));
    EXPECT_EQ(ws->curPanel->name, "A");
}
