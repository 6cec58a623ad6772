// Main-screen windows: the window count, the tutorial pointer, the factory's
// input lock and the pop-in.

#include "game/framework/BaseUI.h"

#include "engine/core/Time.h"
#include "game/base/Ports.h"
#include "tests/core/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using CommonWorkFlow::BaseUI;

namespace {

// A window that, like every derived window, keeps the base steps.
class SampleWindow : public BaseUI {
public:
    // Counts how often the window was enabled, to tell a window that opened and closed again from
    // one that was not shown at all.
    int shown = 0;
    void OnEnable() override {
        ++shown;
        BaseUI::OnEnable();
    }
};

// Runs the game fixture with a main screen that records its calls as text, so tests can compare
// both the calls and their order.
class FrameworkBaseUI : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Ports::setMainScreen(&Ports::recordingMainScreen());
        Ports::recordingMainScreen().setOpenWindowCount(0);
        // Cleared last, so that resetting the window count does not show up in the log a test
        // compares.
        Ports::clearCalls();
    }

    // A window made hidden, as panels are placed in the scene.
    SampleWindow& window() {
        auto& o = world->CreateObject("SetUI");
        // The object is hidden before the component goes on; otherwise the window would count as
        // opened before the test shows it.
        o.SetActive(false);
        return o.AddComponent<SampleWindow>();
    }

    static int count() { return Ports::mainScreen()->openWindowCount(); }
    static bool called(const std::string& c) {
        const auto& log = Ports::calls();
        return std::find(log.begin(), log.end(), c) != log.end();
    }
};

TEST_F(FrameworkBaseUI, OpenAndCloseInOneFrameCountsOnceAndLeavesThePointerShown) {
    SampleWindow& w = window();
    w.gameObject().SetActive(true);
    w.gameObject().SetActive(false);
    // Hiding the pointer is delayed after opening. These frames give that delayed step time to
    // run, and the exact log shows that closing the window cancelled it.
    frames(5);
    EXPECT_EQ(w.shown, 1);
    EXPECT_EQ(Ports::calls(), (std::vector<std::string>{"openWindowCount = 1",
                                                        "openWindowCount = 0", "showGuide(true)"}));
}

TEST_F(FrameworkBaseUI, OpenWindowHidesPointerAndBlocksFactoryUntilClosed) {
    GameMgr& mgr = startGame();
    frames(1);
    SampleWindow& w = window();
    w.gameObject().SetActive(true);
    // The count rises at once, while the pointer and the input lock follow a little later.
    EXPECT_EQ(count(), 1);
    EXPECT_FALSE(called("showGuide(false)")); // the opening touch is still being handled
    EXPECT_TRUE(mgr.canControl);
    frames(2);
    EXPECT_TRUE(called("showGuide(false)"));
    EXPECT_FALSE(mgr.canControl);

    Ports::clearCalls();
    w.gameObject().SetActive(false);
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(called("showGuide(true)"));
    // Closing is uneven in the same way: count and pointer change at once, but the factory stays
    // locked for some frames more.
    EXPECT_FALSE(mgr.canControl); // input comes back a moment later
    frames(20);
    EXPECT_TRUE(mgr.canControl);
}

TEST_F(FrameworkBaseUI, DestroyingAVisibleWindowLowersTheCountOnce) {
    SampleWindow& a = window();
    SampleWindow& b = window();
    a.gameObject().SetActive(true);
    b.gameObject().SetActive(true);
    frames(3);
    EXPECT_EQ(count(), 2);

    Ports::clearCalls();
    // The window is destroyed while visible, without being closed first, so its count has to be
    // given back on this path, and only once: 2 becomes 1, not 0.
    world->Destroy(a.gameObject());
    frames(1);
    EXPECT_EQ(count(), 1);

    // A hidden window going away shows the pointer but leaves the count alone.
    b.gameObject().SetActive(false);
    Ports::clearCalls();
    world->Destroy(b.gameObject());
    frames(1);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(Ports::calls(), (std::vector<std::string>{"showGuide(true)"}));
}

TEST_F(FrameworkBaseUI, WithoutMainScreenWindowsLeaveTheGameAlone) {
    GameMgr& mgr = startGame();
    frames(1);
    Ports::setMainScreen(nullptr);
    Ports::clearCalls();
    SampleWindow& w = window();
    w.gameObject().SetActive(true);
    frames(3);
    EXPECT_TRUE(mgr.canControl);
    w.gameObject().SetActive(false);
    world->Destroy(w.gameObject());
    frames(1);
    // Searches for the name alone, so a count entry with any value fails the test.
    for (const std::string& c : Ports::calls())
        EXPECT_EQ(c.find("openWindowCount"), std::string::npos) << c;
    EXPECT_FALSE(called("showGuide(true)"));
    EXPECT_FALSE(called("showGuide(false)"));
}

TEST_F(FrameworkBaseUI, PopInGrowsFromAThirdWithOvershootEvenWhenPaused) {
    auto& panel = world->CreateObject("panel");
    panel.transform().setLocalScale({2, 2, 2});
    BaseUI::playAtion(panel.transform());
    // The small starting size is applied by the call itself, before a frame runs: x drops from 2
    // to 0.7 and z to 1.
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, 0.7f);
    EXPECT_FLOAT_EQ(panel.transform().localScale().z, 1.0f);

    // With game time stopped, the pop-in can only finish if it runs on unscaled time.
    eng::Time::setTimeScale(0.0f);
    float peak = 0.0f;
    for (int i = 0; i < 30; ++i) {
        world->frame(1.0f / 60.0f);
        peak = std::max(peak, panel.transform().localScale().x);
    }
    EXPECT_GT(peak, 2.0f);
    // Half a second later the panel must be back at exactly its authored scale, with the overshoot
    // gone.
    EXPECT_EQ(panel.transform().localScale(), (eng::Vec3{2, 2, 2}));
    // The time scale is static and would otherwise stay at zero for later tests.
    eng::Time::setTimeScale(1.0f);
}

} // namespace
