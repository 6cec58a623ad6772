// The language panel: the first-start choice from the device, a choice that
// switches every text at once and is kept, and closing.

#include "engine/core/Assert.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/TextTarget.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "game/data/Localization.h"
#include "game/ui/MyLanguageUI.h"
#include "tests/core/GameFixture.h"

#include <cstdlib>

using testing_support::GameFixture;

namespace {

// These tests open the panel with MyLanguageUI::open and follow a choice to the three places it
// reaches: the saved languageID, the language of the data table and the texts on screen. With true
// as its second argument, open settles a first start from the device locale and returns no panel;
// with false it returns one whose buttons the tests press. The device is imitated through the LANG
// environment variable, which belongs to the whole process, so the fixture remembers it in SetUp
// and puts it back in TearDown.
class LanguagePanelTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        registerGameComponents();
        if (const char* lang = std::getenv("LANG")) savedLang = lang;
        startGame();
        frames(1);
    }
    void TearDown() override {
        if (savedLang)
            setenv("LANG", savedLang->c_str(), 1);
        else
            unsetenv("LANG");
        GameFixture::TearDown();
    }

    // The device as a phone set to this locale reports it.
    void deviceLocale(const char* locale) {
        setenv("LANG", locale, 1);
        // Removed so that it cannot name another language than LANG does.
        unsetenv("LANGUAGE");
    }

    eng::GameObject& button(MyLanguageUI& panel, int id) {
        auto* b = panel.gameObject().Find("PanelInfo/Buttons/Button" + std::to_string(id));
        SW_ASSERT(b != nullptr, "no language button");
        return *b;
    }
    void press(eng::GameObject& obj) { obj.GetComponent<eng::ui::Button>()->onClick.invoke(); }
    std::string text(MyLanguageUI& panel, const std::string& path) {
        return panel.gameObject().Find(path)->GetComponent<eng::ui::Text>()->text();
    }

    // Empty when LANG was not set at all, in which case TearDown unsets it rather than leaving an
    // empty value.
    std::optional<std::string> savedLang;
};

} // namespace

TEST_F(LanguagePanelTest, FirstStartTakesTheDeviceLanguageWithoutShowingThePanel) {
    struct Case {
        const char* locale;
        int language;
    };
    for (const Case c : {Case{"zh_TW.UTF-8", 0}, Case{"es_ES.UTF-8", 1}, Case{"ar_EG.UTF-8", 7},
                         Case{"ru_RU.UTF-8", 8}}) {
        SCOPED_TRACE(c.locale);
        deviceLocale(c.locale);
        // A missing key is what makes this a first start; without the deletion, the choice of the
        // previous case would be kept.
        eng::PlayerPrefs::DeleteKey("languageID");
        // 3 is the answer to none of the cases, so a language that was simply left alone cannot
        // pass.
        data->setLanguageID(3);
        EXPECT_EQ(MyLanguageUI::open(nullptr, true), nullptr);
        EXPECT_EQ(eng::PlayerPrefs::GetInt("languageID", -1), c.language);
        EXPECT_EQ(data->languageID(), c.language);
        frames(1);
        EXPECT_EQ(world->FindObjectOfType<MyLanguageUI>(), nullptr) << "the panel stayed";
    }
    // Once chosen, a later start keeps the player's choice whatever the device says.
    deviceLocale("ja_JP.UTF-8");
    MyLanguageUI::open(nullptr, true);
    // 8 is what the last case above saved.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("languageID", -1), 8);
}

TEST_F(LanguagePanelTest, AChoiceSwitchesOpenTextsAtOnceAndIsKept) {
    Localization::selectLanguage(1);
    // Another panel's text, listening as every table-filled panel does.
    auto& other = world->CreateObject("Other");
    other.AddComponent<LanguageTxt>().languageInfos = {{"", 8}};
    // Stands in for a label on screen: LanguageTxt writes through the TextTarget interface, and
    // the text is kept for comparison.
    struct Label : eng::Component, eng::TextTarget {
        void setText(const std::string& t) override { value = t; }
        const std::string& text() const override { return value; }
        std::string value;
    };
    auto& label = other.AddComponent<Label>();
    other.GetComponent<LanguageTxt>()->updateTxt();

    MyLanguageUI* panel = MyLanguageUI::open(nullptr, false);
    ASSERT_NE(panel, nullptr);
    frames(1);
    const auto marked = [&](int id) { return button(*panel, id).Find("gou")->activeSelf(); };
    // Goes through every language, so a second mark left on an old choice fails too.
    for (int id = 0; id < Localization::kLanguageCount; ++id)
        EXPECT_EQ(marked(id), id == 1) << id;
    EXPECT_EQ(text(*panel, "PanelInfo/closeBtn/Text"), data->getLanguageTxt(34));

    press(button(*panel, 3));
    EXPECT_EQ(eng::PlayerPrefs::GetInt("languageID", -1), 3);
    EXPECT_EQ(data->languageID(), 3);
    for (int id = 0; id < Localization::kLanguageCount; ++id)
        EXPECT_EQ(marked(id), id == 3) << id;
    const auto colour = [&](int id) {
        return button(*panel, id).Find("Text")->GetComponent<eng::ui::Text>()->color();
    };
    // The chosen caption changes colour, and its green channel is enough to tell: 0.439 against 1
    // for the others.
    EXPECT_NEAR(colour(3).g, 0.439f, 1e-4f);
    EXPECT_EQ(colour(1).g, 1.0f);
    // updateTxt() was not called again here; the press alone reached the other panel's text.
    EXPECT_EQ(label.value, data->getLanguageTxt(8));
    EXPECT_EQ(text(*panel, "PanelInfo/closeBtn/Text"), data->getLanguageTxt(34));
    // Without this, two empty strings would satisfy the comparison above.
    EXPECT_FALSE(data->getLanguageTxt(34).empty());

    // Reopened, the panel marks the kept choice.
    press(*panel->gameObject().Find("PanelInfo/closeBtn"));
    frames(1);
    EXPECT_EQ(world->FindObjectOfType<MyLanguageUI>(), nullptr);
    Localization::selectLanguage(5); // nothing of the closed panel listens any more
    // marked captures the panel variable by reference, so after this assignment it looks at the
    // new panel.
    panel = MyLanguageUI::open(nullptr, false);
    frames(1);
    EXPECT_TRUE(marked(5));
    EXPECT_FALSE(marked(3));
}
