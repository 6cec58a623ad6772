#pragma once
// Loads the three data tables once at start-up, keeps them for the whole
// run and then opens the game scene.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/TextTarget.h"
#include "game/data/Tables.h"

class GameDataMgr : public eng::Component {
public:
    ~GameDataMgr() override;
    static GameDataMgr* getInst() { return instance; }

    void Awake() override;

    int languageID() const { return curLanguageId; }
    void setLanguageID(int id);

    // The text with that id in the current language; empty when missing.
    std::string getLanguageTxt(int id) const;
    // Puts the text into the object; leaves it as it is when the id is missing.
    void setLanguageTxt(eng::TextTarget& text, int id) const;

    // Loads one table from its packed file; false (and the table left empty)
    // when the file is missing or of another kind.
    bool loadLanguageTable();
    bool loadLevelTable();
    bool loadUnitTable();
    bool tablesReady() const { return m_ready; }

    // The scene opened once the tables are in.
    std::string nextScene = "game";

    LanguageData languageData;
    LevelData levelData;
    UnitData unitData;
    int curLanguageId = 1;

private:
    eng::Routine loadTables();
    bool m_ready = false;
    static inline GameDataMgr* instance = nullptr;
};

// Where the packed tables are, below the asset root. The platform folder is
// part of the packaging layout and the same on every host.
struct ResPath {
    static inline const std::string PlatformUrl = "Android/";
    static std::string tablePath(const std::string& fileName) { return PlatformUrl + fileName; }
};
