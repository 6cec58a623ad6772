// Timed touches for headless runs: what a script file may say, and that each
// step reaches the finger on its frame, before the game scene reads it.

#include <fstream>

#include "engine/core/Input.h"
#include "engine/scene/World.h"
#include "game/core/GameApp.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

std::string write(const engtest::TempDir& dir, const std::string& text) {
    const auto path = (dir.path() / "touches.json").string();
    std::ofstream(path) << text;
    return path;
}

// Records the finger as the game scene's objects see it each frame.
struct FingerProbe : eng::Component {
    void Update() override {
        seen.push_back({eng::Input::pointerPressed(), eng::Input::pointerDown(),
                        eng::Input::pointerReleased(), eng::Input::pointerPosition().y});
    }
    struct Seen {
        bool pressed, down, released;
        float y;
    };
    std::vector<Seen> seen;
};

} // namespace

TEST(TouchScript, StepsReachTheFingerOnTheirFramesInFrameOrder) {
    engtest::TempDir dir;
    std::string error;
    auto steps = loadTouchScript(
        write(dir, R"([{"frame": 3, "down": false, "x": 5, "y": 40},
                       {"frame": 1, "down": true, "x": 5, "y": 20},
                       {"frame": 2, "down": true, "x": 5, "y": 30}])"),
        error);
    ASSERT_TRUE(steps) << error;
    eng::Input::reset();
    eng::World world;
    playTouchScript(world, *steps);
    auto& probe = world.CreateObject("probe").AddComponent<FingerProbe>();
    for (int i = 0; i < 5; ++i) {
        world.frame(1.0f / 60.0f);
        eng::Input::endFrame();
    }
    ASSERT_EQ(probe.seen.size(), 5u);
    EXPECT_FALSE(probe.seen[0].down);
    EXPECT_TRUE(probe.seen[1].pressed && probe.seen[1].down);
    EXPECT_FLOAT_EQ(probe.seen[1].y, 20.0f);
    EXPECT_TRUE(probe.seen[2].down && !probe.seen[2].pressed);
    EXPECT_FLOAT_EQ(probe.seen[2].y, 30.0f);
    EXPECT_TRUE(probe.seen[3].released && !probe.seen[3].down);
    EXPECT_FALSE(probe.seen[4].released);
    eng::Input::reset();
}

TEST(TouchScript, AWrongScriptIsRefusedNamingTheStep) {
    engtest::TempDir dir;
    struct Case {
        const char* text;
        const char* says;
    };
    for (const Case& c : {Case{"{}", "an array"}, Case{"[{\"frame\": -1}]", "touch 0"},
                          Case{"[{\"frame\": 1}, {\"frame\": 2, \"down\": 1}]", "touch 1: key 'down'"},
                          Case{"[{\"frame\": 1, \"z\": 3}]", "key 'z'"}, Case{"[", "not JSON"}}) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(loadTouchScript(write(dir, c.text), error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find("touches.json"), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(loadTouchScript((dir.path() / "none.json").string(), error));
    EXPECT_NE(error.find("none.json"), std::string::npos) << error;
}
