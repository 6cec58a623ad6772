// What --report says the player sees: the open windows by class, and the
// main screen's dialogs only while they are shown (active and not parked out
// of sight), plus the parts layers above the game state add.

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/GameComponents.h"
#include "game/core/Report.h"
#include "game/data/Localization.h"
#include "game/ui/MyLanguageUI.h"
#include "tests/core/GameFixture.h"

#include <gtest/gtest.h>

namespace {
class ScreenReportTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        registerGameComponents();
        startGame();
        frames(1);
    }
    static std::vector<std::string> list(const nlohmann::ordered_json& r, const char* key) {
        return r.at(key).get<std::vector<std::string>>();
    }
};
} // namespace

TEST_F(ScreenReportTest, ListsOpenWindowsAndOnlyTheDialogsThatAreShown) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(list(buildGameReport(), "windows"), Names{});

    MyLanguageUI* panel = MyLanguageUI::open(nullptr, false);
    ASSERT_NE(panel, nullptr);
    auto& screen = world->CreateObject("Screen");
    screen.AddComponent<eng::ui::CanvasScaler>();
    screen.AddComponent<eng::ui::Canvas>();
    auto& dialog = screen.CreateChild("NoEnoughTip");
    eng::ui::rectTransformOf(dialog).setLayout(
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 400}, {0, 0}});
    dialog.AddComponent(eng::ComponentRegistry::create("NoEnoughTip"));
    frames(1);
    auto r = buildGameReport();
    EXPECT_EQ(list(r, "windows"), Names{"MyLanguageUI"});
    EXPECT_EQ(list(r, "dialogs"), Names{"NoEnoughTip"});

    // Parked out of sight, then switched off: not shown either way.
    eng::ui::rectTransformOf(dialog).setAnchoredPosition({5000, 5000});
    frames(1);
    EXPECT_EQ(list(buildGameReport(), "dialogs"), Names{});
    eng::ui::rectTransformOf(dialog).setAnchoredPosition({0, 0});
    dialog.SetActive(false);
    frames(1);
    EXPECT_EQ(list(buildGameReport(), "dialogs"), Names{});

    panel->close();
    frames(1);
    EXPECT_EQ(list(buildGameReport(), "windows"), Names{});
}

TEST_F(ScreenReportTest, AddedSectionsAppearUnlessTheyLeaveThemselvesOut) {
    bool shown = true;
    addReportSection("probe", [&](nlohmann::ordered_json& v) {
        if (shown) v = {{"seconds", 60}};
    });
    EXPECT_EQ(buildGameReport().at("probe").at("seconds"), 60);
    shown = false;
    EXPECT_FALSE(buildGameReport().contains("probe"));
    addReportSection("probe", nullptr);
}
