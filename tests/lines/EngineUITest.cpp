// The line panel: the lock plate follows the line's record, its texts, and
// the refresh that notices an unlock.

#include "game/lines/EngineUI.h"

#include "engine/ui/Text.h"
#include "game/lines/Engine.h"
#include "tests/lines/LinePanelFixture.h"

namespace {

// Puts one panel from its prefab under a bare line with id 5, feeds it through initUI and reads
// the outcome back from its child objects LockPlate and LevelButton. The game is started before
// the panel is made, and one frame runs before a test touches it. Tests build the line's
// EngineInfo with record() and share it with the panel, so a state changed later reaches the panel
// without another initUI. Language changes reach it through the game's languageEvent, which the
// tests raise by hand.
class EngineUITest : public lines_test::LinePanelFixture {
protected:
    void SetUp() override {
        LinePanelFixture::SetUp();
        startGame();
        eng::GameObject& row = world->CreateObject("line5");
        line = &row.AddComponent<Engine>();
        line->id = 5;
        panelObject = &instantiate("Prefabs/UI/linePanel", &row);
        panel = panelObject->GetComponent<EngineUI>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use panel
        // without checking it.
        ASSERT_NE(panel, nullptr);
        frames(1);
    }

    static std::shared_ptr<EngineInfo> record(int state) {
        auto info = std::make_shared<EngineInfo>();
        info->id = 5;
        info->lv = 1;
        info->state = state;
        return info;
    }
    bool plateShown() const { return panelObject->Find("LockPlate")->activeSelf(); }
    bool buttonPlaceShown() const { return panelObject->Find("LevelButton")->activeSelf(); }
    std::string textOf(const char* path) const {
        return panelObject->Find(path)->GetComponent<eng::ui::Text>()->text();
    }

    Engine* line = nullptr;
    eng::GameObject* panelObject = nullptr;
    EngineUI* panel = nullptr;
};

TEST_F(EngineUITest, LockPlateFollowsTheRecord) {
    struct Case {
        const char* what;
        std::shared_ptr<EngineInfo> info;
        bool line4Locked;
        bool plate, offer, buttons;
    };
    for (const Case& c : {Case{"no record", nullptr, false, true, false, false},
                          Case{"locked behind line 4", record(0), true, true, false, false},
                          Case{"next to open", record(0), false, false, true, false},
                          Case{"unlocked", record(2), false, false, false, true}}) {
        SCOPED_TRACE(c.what);
        if (c.line4Locked)
            game->createEngineInfo(4);
        else
            game->engineDic->erase(4);
        panel->initUI(c.info, 12, line);
        EXPECT_EQ(plateShown(), c.plate);
        EXPECT_EQ(panel->canlockTr.get() != nullptr, c.offer);
        EXPECT_EQ(buttonPlaceShown(), c.buttons);
    }
}

TEST_F(EngineUITest, PlateSaysWhichPlayerLevelOpensTheLineAndNamesIt) {
    panel->initUI(nullptr, 12, line);
    EXPECT_EQ(textOf("LockPlate/Text"), " LV 12");
    const std::string name = data->getLanguageTxt(EngineUI::lineNameTextId(5));
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(textOf("LockPlate/Name"), name);

    // A language change re-reads the name.
    const int other = data->languageID() == 1 ? 4 : 1;
    data->setLanguageID(other);
    game->languageEvent.invoke("");
    EXPECT_EQ(textOf("LockPlate/Name"), data->getLanguageTxt(EngineUI::lineNameTextId(5)));
    // Needed besides the check above: if both languages had the same name, a label that was never
    // re-read would pass.
    EXPECT_NE(textOf("LockPlate/Name"), name);
}

TEST_F(EngineUITest, LineNamesComeFromBothRangesOfTheTable) {
    EXPECT_EQ(EngineUI::lineNameTextId(1), 40);
    EXPECT_EQ(EngineUI::lineNameTextId(19), 58);
    EXPECT_EQ(EngineUI::lineNameTextId(20), 67);
    EXPECT_EQ(EngineUI::lineNameTextId(40), 87);
}

TEST_F(EngineUITest, RefreshLoopShowsAnUnlockAndThePanelLetsGoWhenDestroyed) {
    auto info = record(0);
    panel->initUI(info, 3, line);
    panel->autoUpdate();
    frames(2);
    info->state = 2; // opened elsewhere: the record is shared
    // Nothing calls initUI after the state changes, so only the loop started by autoUpdate can
    // swap the plate for the button within this time.
    seconds(0.34f);
    EXPECT_FALSE(plateShown());
    EXPECT_TRUE(buttonPlaceShown());

    // Gone, the panel no longer listens for language changes.
    const std::size_t listening = game->languageEvent.size();
    world->Destroy(*panelObject);
    frames(1);
    EXPECT_EQ(game->languageEvent.size(), listening - 1);
    game->languageEvent.invoke("");
}

} // namespace
