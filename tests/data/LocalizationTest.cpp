// Language choice from the device, switching, and panels that refill texts.

#include "game/data/Localization.h"

#include "engine/scene/TextTarget.h"
#include "tests/core/GameFixture.h"
#include "tests/engine/EngineTestSupport.h"

#include <fstream>

using testing_support::GameFixture;

TEST(LocalizationTest, DeviceLanguagesSelectTheirIndex) {
    struct Case {
        const char* locale;
        int index;
    };
    // Region codes do not change the index: zh_TW and zh_CN both give 0. Spanish, an empty locale
    // and an unknown one all fall back to 1, the index of English.
    for (Case c : {Case{"zh_TW", 0}, Case{"zh_CN", 0}, Case{"zh", 0}, Case{"en_GB", 1},
                   Case{"ja_JP", 2}, Case{"ko", 3}, Case{"de_AT", 4}, Case{"fr_CA", 5},
                   Case{"nl_BE", 6}, Case{"ar_EG", 7}, Case{"ru_RU", 8}, Case{"es_ES", 1},
                   Case{"", 1}, Case{"xx", 1}}) {
        EXPECT_EQ(Localization::languageIndexFromDevice({c.locale}), c.index) << c.locale;
    }
    EXPECT_EQ(Localization::deviceLanguageName("zh_HK"), "ChineseTraditional");
    // With no device language at all the fallback is the same.
    EXPECT_EQ(Localization::languageIndexFromDevice({}), 1);
}

namespace {
// Starts as "unset" so a test can tell a text nobody touched from one that was set to blank.
struct FakeText : eng::Component, eng::TextTarget {
    void setText(const std::string& t) override { value = t; }
    const std::string& text() const override { return value; }
    std::string value = "unset";
};

class LanguageSwitchTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        startGame();
        frames(1);
    }
};
} // namespace

TEST_F(LanguageSwitchTest, FirstStartChoiceIsStoredAndLaterStartsKeepIt) {
    // The main screen makes this choice at the first start; this fixture has
    // the game state only.
    ASSERT_FALSE(eng::PlayerPrefs::HasKey("languageID"));
    Localization::chooseFirstStartLanguage();
    ASSERT_TRUE(eng::PlayerPrefs::HasKey("languageID"));
    Localization::selectLanguage(0);
    // The default of -1 is no language index, so reading 0 proves that the choice was stored.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("languageID", -1), 0);
    EXPECT_EQ(data->languageID(), 0);
    Localization::chooseFirstStartLanguage(); // a preference exists: nothing changes
    EXPECT_EQ(data->languageID(), 0);
    // An index out of range is ignored, not clamped: the current language stays 0.
    Localization::selectLanguage(9); // no such language
    EXPECT_EQ(data->languageID(), 0);
}

TEST_F(LanguageSwitchTest, TextsAndUnknownIds) {
    const LanguageInfo* row = data->languageData.getConfigByID(8);
    ASSERT_TRUE(row);
    Localization::selectLanguage(1);
    EXPECT_EQ(data->getLanguageTxt(8), row->languageLst[1]);
    EXPECT_EQ(data->getLanguageTxt(99999), "");
    FakeText t;
    data->setLanguageTxt(t, 99999);
    // Asking for an unknown id returns an empty string, but setting a text from one leaves the old
    // text in place.
    EXPECT_EQ(t.value, "unset");
    data->setLanguageTxt(t, 8);
    EXPECT_EQ(t.value, row->languageLst[1]);
}

TEST_F(LanguageSwitchTest, HiddenPanelCatchesUpWhenShownAgain) {
    Localization::selectLanguage(1);
    auto& panel = world->CreateObject("Panel");
    auto& title = panel.CreateChild("Title").AddComponent<FakeText>();
    auto& lt = panel.AddComponent<LanguageTxt>();
    // Pairs the child's name with a text id; updateTxt then fills that child from row 8 in the
    // current language.
    lt.languageInfos = {{"Title", 8}};
    lt.updateTxt();
    const auto* row = data->languageData.getConfigByID(8);
    EXPECT_EQ(title.value, row->languageLst[1]);

    Localization::selectLanguage(4); // live panel follows at once
    EXPECT_EQ(title.value, row->languageLst[4]);

    panel.SetActive(false);
    Localization::selectLanguage(5);
    // An inactive panel misses the switch and keeps language 4 until SetActive(true) refills it.
    EXPECT_EQ(title.value, row->languageLst[4]);
    panel.SetActive(true);
    EXPECT_EQ(title.value, row->languageLst[5]);
    // Remembers the language the panel was last filled in.
    EXPECT_EQ(lt.preLanguageId, 5);
}

// A saved language outside the table once blanked every text for good: the first-start
// choice never ran again because the key existed.
class LanguageRepairTest : public GameFixture {};

TEST_F(LanguageRepairTest, ASavedLanguageThatIsNoLanguageIsChosenAgain) {
    // Too high, negative, a string instead of a number, and a number too large for an int.
    for (const char* saved : {"42", "-3", "\"3\"", "1e20"}) {
        SCOPED_TRACE(saved);
        // Rebuilds the fixture by hand for each value, so no game state or preference carries
        // over. The pairs stay balanced with the test framework's own SetUp before and TearDown
        // after.
        TearDown();
        SetUp();
        std::ofstream(dir / "prefs.json") << "{\"languageID\": " << saved << "}";
        // Drops the preferences held in memory, so the next read comes from the file just written.
        eng::PlayerPrefs::unload();
        // Has to exist before addData, which is where the bad value is met and logged.
        engtest::LogCapture capture;
        auto& d = addData();
        EXPECT_EQ(d.languageID(), 1);
        EXPECT_FALSE(d.getLanguageTxt(8).empty());
        // chooseFirstStartLanguage does nothing while the key exists, so the bad key must go for
        // the choice to run again.
        EXPECT_FALSE(eng::PlayerPrefs::HasKey("languageID"));
        ASSERT_FALSE(capture.errors.empty());
        EXPECT_NE(capture.errors.back().find("languageID"), std::string::npos);
    }
    // 8 is still a valid index and must be kept, while 9 is refused by selectLanguage above.
    std::ofstream(dir / "prefs.json") << R"({"languageID": 8})";
    eng::PlayerPrefs::unload();
    EXPECT_EQ(Localization::savedLanguage(), 8);
}
