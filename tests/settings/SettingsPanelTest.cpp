// The settings panel: the top bar's settings button opens it, and each of
// its four buttons does its one thing and takes the panel away.

#include "game/settings/SetUI.h"
#include "game/ui/MyLanguageUI.h"
#include "game/ui/TopPanelUI.h"
#include "tests/settings/SettingsFixture.h"

#include <functional>

using settings_test::SettingsFixture;

namespace {

class SettingsPanelTest : public SettingsFixture {
protected:
    SetUI* settings() { return main().gameObject().GetComponentInChildren<SetUI>(); }
};

TEST_F(SettingsPanelTest, EachButtonDoesItsThingAndClosesThePanel) {
    startPlaying(false);
    seconds(0.2);
    // In this order, so no earlier button opens the store page.
    struct Case {
        const char* button;
        std::function<bool()> happened;
    } cases[] = {
        // The desktop has no consent dialog of the platform: the game's own
        // panel stands in, on its data page.
        {"secretBtn", [&] { return consent() && shown(consent()->gameObject(), "dataMgrUI"); }},
        {"languageBtn",
         [&] {
             auto* panel = main().gameObject().GetComponentInChildren<MyLanguageUI>();
             return panel && panel->gameObject().activeInHierarchy();
         }},
        {"dianzhanBtn", [] { return called("openStorePage("); }},
        {"closeBtn", [] { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        TopPanelUI* top = main().uiTopPanel.get();
        ASSERT_TRUE(top && top->setBtn.get());
        top->setBtn.get()->onClick.invoke();
        frames(1);
        SetUI* panel = settings();
        ASSERT_TRUE(panel);
        EXPECT_GT(main().openWindowCount(), 0);
        tap(panel->gameObject(), "PanelInfo/" + std::string(c.button));
        frames(1);
        EXPECT_FALSE(settings());
        EXPECT_TRUE(c.happened());
        // What the button opened goes too, for the next case.
        if (SecretUI* s = consent()) world->Destroy(s->gameObject());
        if (auto* l = main().gameObject().GetComponentInChildren<MyLanguageUI>()) l->close();
        frames(1);
        EXPECT_EQ(main().openWindowCount(), 0);
    }
}

} // namespace

namespace {

// A device's native side: outside the EU, and it has its own consent dialog.
class DeviceBridge : public eng::NativeBridge {
public:
    std::string call(Target, const std::string& method, const std::vector<std::string>&) override {
        calls.push_back(method);
        if (method == "isEU") return "0";
        if (method == "aa") return "entry";
        return {};
    }
    std::vector<std::string> calls;
};

TEST_F(SettingsPanelTest, ASecondOpeningWhileThePanelIsUpMakesNoSecondPanel) {
    startPlaying(false);
    seconds(0.2);
    main().openSetUI();
    main().openSetUI();
    frames(1);
    std::size_t panels = 0;
    for (const auto& child : main().gameObject().children())
        if (child->GetComponent<SetUI>()) ++panels;
    EXPECT_EQ(panels, 1u);
    tap(settings()->gameObject(), "PanelInfo/closeBtn");
    frames(1);
    main().openSetUI();
    frames(1);
    EXPECT_TRUE(settings()) << "once closed, it opens again";
}

TEST_F(SettingsPanelTest, OnADeviceThePrivacyButtonShowsThePlatformsDialog) {
    DeviceBridge native;
    eng::NativeBridge::setCurrent(&native);
    startPlaying(false);
    seconds(0.2);
    main().openSetUI();
    frames(1);
    ASSERT_TRUE(settings());
    tap(settings()->gameObject(), "PanelInfo/secretBtn");
    frames(1);
    EXPECT_EQ(std::count(native.calls.begin(), native.calls.end(), "showConsent"), 1);
    EXPECT_FALSE(consent()) << "the platform's dialog asks, not the game's panel";
    EXPECT_FALSE(settings());
    world.reset();
    eng::NativeBridge::setCurrent(nullptr);
}

} // namespace
