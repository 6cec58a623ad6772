// Scripts for headless runs: what a script file may say, that each touch
// reaches the finger on its frame before the game scene reads it, and that a
// tap by path presses what is there or says why it cannot.

#include "engine/core/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameComponents.h"
#include "game/core/GameApp.h"
#include "game/data/Localization.h"
#include "game/ui/MyLanguageUI.h"
#include "tests/core/GameFixture.h"
#include "tests/engine/EngineTestSupport.h"

#include <fstream>

namespace {

// Puts a script under one fixed name in the temporary directory and returns its path for the
// loader, replacing the script written before. The stream is a temporary and closes at the end of
// its statement, so the text is complete on disk when the path is handed back.
std::string write(const engtest::TempDir& dir, const std::string& text) {
    const auto path = (dir.path() / "touches.json").string();
    std::ofstream(path) << text;
    return path;
}

// Records the finger as the game scene's objects see it each frame.
struct FingerProbe : eng::Component {
    // Takes one sample per frame, so the position in the list is the frame number the script uses,
    // counted from 0.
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
    // The steps are written out of order on purpose: the release on frame 3 comes first in the
    // file but has to be played last.
    auto steps = loadTouchScript(write(dir, R"([{"frame": 3, "down": false, "x": 5, "y": 40},
                       {"frame": 1, "down": true, "x": 5, "y": 20},
                       {"frame": 2, "down": true, "x": 5, "y": 30}])"),
                                 error);
    ASSERT_TRUE(steps) << error;
    // The finger is global and outlives the world, so it is reset at both ends to keep tests from
    // passing it on.
    eng::Input::reset();
    eng::World world;
    // The player joins the world before the probe does, and the probe must then see each step on
    // the very frame the script names.
    playTouchScript(world, *steps);
    auto& probe = world.CreateObject("probe").AddComponent<FingerProbe>();
    for (int i = 0; i < 5; ++i) {
        world.frame(1.0f / 60.0f);
        // Closes the input frame by hand. Pressed and released are expected to hold for one frame,
        // while down lasts until the release.
        eng::Input::endFrame();
    }
    ASSERT_EQ(probe.seen.size(), 5u);
    EXPECT_FALSE(probe.seen[0].down);
    EXPECT_TRUE(probe.seen[1].pressed && probe.seen[1].down);
    EXPECT_FLOAT_EQ(probe.seen[1].y, 20.0f);
    // A second step with the finger already down moves it and does not count as a new press.
    EXPECT_TRUE(probe.seen[2].down && !probe.seen[2].pressed);
    EXPECT_FLOAT_EQ(probe.seen[2].y, 30.0f);
    EXPECT_TRUE(probe.seen[3].released && !probe.seen[3].down);
    EXPECT_FALSE(probe.seen[4].released);
    eng::Input::reset();
}

TEST(TouchScript, AWrongScriptIsRefusedNamingTheFileTheStepAndTheFix) {
    engtest::TempDir dir;
    struct Case {
        const char* text;
        std::vector<const char*> says;
    };
    // Each case lists fragments that must all appear in the message, not its full wording. Steps
    // are numbered from 0, so the bad second step is "step 1".
    const Case cases[] = {
        {"{}", {"an array of steps"}},
        {"[", {"not JSON"}},
        {"[{\"frame\": -1}]", {"step 0", "a whole number from 0"}},
        {"[{\"tap\": \"MainUI\"}]", {"step 0", "\"frame\""}},
        {"[{\"frame\": 1}, {\"frame\": 2, \"down\": 1}]", {"step 1", "key 'down'", "true/false"}},
        {"[{\"frame\": 1, \"z\": 3}]", {"key 'z'", "a screenshot or a report"}},
        {"[{\"frame\": 1, \"tap\": \"\"}]", {"step 0", "object path"}},
        {"[{\"frame\": 1, \"tap\": 7}]", {"object path"}},
        {"[{\"frame\": 1, \"tap\": \"MainUI/X\", \"x\": 3}]",
         {"key 'x'", "does not go with \"tap\""}},
        {"[{\"frame\": 1, \"screenshot\": \"\"}]", {"PNG file name"}},
        {"[{\"frame\": 1, \"screenshot\": \"a.png\", \"down\": true}]", {"key 'down'"}},
        {"[{\"frame\": 1, \"tap\": \"A\", \"screenshot\": \"a.png\"}]", {"make it two steps"}},
        {"[{\"frame\": 1, \"report\": \"r.json\", \"tap\": \"A\"}]", {"make it two steps"}},
        {"[{\"frame\": 1, \"report\": 3}]", {"step 0", "JSON file name"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(loadTouchScript(write(dir, c.text), error));
        // The file name has to be in the message whatever the problem is.
        EXPECT_NE(error.find("touches.json"), std::string::npos) << error;
        for (const char* part : c.says)
            EXPECT_NE(error.find(part), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(loadTouchScript((dir.path() / "none.json").string(), error));
    EXPECT_NE(error.find("none.json"), std::string::npos) << error;
}

TEST(TouchScript, TapsAndScreenshotsKeepTheirPlaceInTheFile) {
    std::string error;
    // Two steps share frame 30. Sorting by frame must leave them in file order, so the screenshot
    // is taken before the tap that follows it.
    auto steps = parseTouchScript(R"([{"frame": 30, "screenshot": "b.png"},
                                      {"frame": 10, "tap": "MainUI/TopPanel"},
                                      {"frame": 30, "tap": "MainUI/Other"}])",
                                  "s.json", error);
    ASSERT_TRUE(steps) << error;
    ASSERT_EQ(steps->size(), 3u);
    EXPECT_EQ((*steps)[0].kind, TouchStep::Kind::Tap);
    EXPECT_EQ((*steps)[0].target, "MainUI/TopPanel");
    // The index keeps the place in the file and not the place after sorting, so a message can
    // still point to the step as it was written.
    EXPECT_EQ((*steps)[0].index, 1u);
    EXPECT_EQ((*steps)[1].kind, TouchStep::Kind::Screenshot);
    EXPECT_EQ((*steps)[1].target, "b.png");
    EXPECT_EQ((*steps)[2].index, 2u);
}

namespace {
// The language panel of the game, as a real template with real buttons.
class TapScriptTest : public testing_support::GameFixture {
protected:
    // Brings up a running game before opening the panel, and resets the finger first so that no
    // earlier touch is still down.
    void SetUp() override {
        GameFixture::SetUp();
        registerGameComponents();
        eng::Input::reset();
        startGame();
        frames(1);
        // Starts from a language that neither tap chooses, so both values read later must come
        // from a press.
        Localization::selectLanguage(1);
        panel = MyLanguageUI::open(nullptr, false);
        ASSERT_NE(panel, nullptr);
        frames(1);
    }
    void TearDown() override {
        eng::Input::reset();
        GameFixture::TearDown();
    }
    // Adds a script to the running world. Its frames count from this call, not from the start of
    // the world, so frame 0 is the next one stepped.
    void play(const std::string& script) {
        std::string error;
        auto steps = parseTouchScript(script, "taps.json", error);
        ASSERT_TRUE(steps) << error;
        playTouchScript(*world, *steps, "taps.json");
    }
    // Points to a panel that belongs to the world, so it must not be used after tear-down.
    MyLanguageUI* panel = nullptr;
};
} // namespace

TEST_F(TapScriptTest, ATapByPathPressesTheButtonThere) {
    // The label sits on the button; tapping it is tapping the button.
    play(R"([{"frame": 0, "tap": "languagePanelUI/PanelInfo/Buttons/Button5"},
             {"frame": 4, "tap": "languagePanelUI/PanelInfo/Buttons/Button2/Text"}])");
    // Steps frames 0 to 2: enough to press and lift the first tap, and still before the second one
    // on frame 4.
    frames(3);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("languageID", -1), 5);
    EXPECT_FALSE(eng::Input::pointerDown()) << "the finger was not lifted after the tap";
    // Steps frames 3 to 5, which hold the second press and its release.
    frames(3);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("languageID", -1), 2);
}

TEST_F(TapScriptTest, ATapThatCannotLandSaysWhy) {
    // Builds a second canvas with a centred image that the open panel covers: something that
    // exists, is active and is on the screen, yet cannot be reached by a tap.
    auto& behind = world->CreateObject("Behind");
    behind.AddComponent<eng::ui::CanvasScaler>();
    behind.AddComponent<eng::ui::Canvas>();
    auto& under = behind.CreateChild("Under");
    eng::ui::rectTransformOf(under).setLayout(
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}, {0, 0}});
    under.AddComponent<eng::ui::Image>();
    // Parked out of sight, as dialogs are hidden.
    eng::ui::rectTransformOf(*panel->gameObject().Find("PanelInfo/Buttons/Button4"))
        .setAnchoredPosition({5000, 5000});
    // Lets the new canvas and the moved button take effect before positions are asked for.
    frames(1);
    struct Case {
        const char* path;
        const char* says;
    };
    // Four separate reasons for refusing: the path leads nowhere, the object is inactive, it lies
    // outside the screen, or something else is on top. The last text ends in a slash because the
    // object on top is a part inside the panel.
    for (const Case c : {Case{"languagePanelUI/PanelInfo/Nope", "no object"},
                         Case{"languagePanelUI/PanelInfo/Buttons/Button0/gou", "not active"},
                         Case{"languagePanelUI/PanelInfo/Buttons/Button4", "off the screen"},
                         Case{"Behind/Under", "covered by languagePanelUI/"}}) {
        SCOPED_TRACE(c.path);
        std::string why;
        // No position comes back on failure, and the reason is put in the string. It has to repeat
        // the path, so that a script with several taps shows which one failed.
        EXPECT_FALSE(tapPosition(*world, c.path, why));
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
        EXPECT_NE(why.find(c.path), std::string::npos) << why;
    }
}
