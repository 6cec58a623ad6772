#include "game/data/GameDataMgr.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/data/Localization.h"

namespace {
template <class T, class Loader>
bool loadTable(const std::string& file, T& into, Loader loader) {
    std::string error;
    auto text = eng::Resources::readDataFile(ResPath::tablePath(file), error);
    into = T{};
    if (!text) {
        eng::log::error("data table " + file + " does not read: " + error);
        return false;
    }
    std::vector<std::string> refused;
    auto table = loader(*text, error, &refused);
    if (!table) {
        eng::log::error(ResPath::tablePath(file) + ": " + error);
        return false;
    }
    // A bad row costs that row only: the game goes on without it.
    for (const auto& r : refused)
        eng::log::error(ResPath::tablePath(file) + ": " + r);
    into = std::move(*table);
    return true;
}
} // namespace

GameDataMgr::~GameDataMgr() {
    if (instance == this) instance = nullptr;
}

void GameDataMgr::Awake() {
    if (auto* w = eng::World::current()) w->DontDestroyOnLoad(gameObject());
    setLanguageID(Localization::forcedLanguage().value_or(Localization::savedLanguage()));
    instance = this;
    StartCoroutine(loadTables());
}

void GameDataMgr::setLanguageID(int id) {
    curLanguageId = id;
    // Texts pick their fonts and direction from the language they show.
    eng::ui::Text::setLanguage(id);
}

std::string GameDataMgr::getLanguageTxt(int id) const {
    const LanguageInfo* row = languageData.getConfigByID(id);
    if (!row || curLanguageId < 0 ||
        static_cast<std::size_t>(curLanguageId) >= row->languageLst.size())
        return {};
    return row->languageLst[static_cast<std::size_t>(curLanguageId)];
}

void GameDataMgr::setLanguageTxt(eng::TextTarget& text, int id) const {
    if (!languageData.getConfigByID(id)) return;
    text.setText(getLanguageTxt(id));
}

bool GameDataMgr::loadLanguageTable() {
    return loadTable("language.assetbundle", languageData, loadLanguageData);
}
bool GameDataMgr::loadLevelTable() {
    return loadTable("lvupExp.assetbundle", levelData, loadLevelData);
}
bool GameDataMgr::loadUnitTable() { return loadTable("Unit.assetbundle", unitData, loadUnitData); }

eng::Routine GameDataMgr::loadTables() {
    // Strictly one after the other, a frame apart, as a packaged load would be.
    bool ok = loadLanguageTable();
    co_await eng::NextFrame{};
    ok = loadLevelTable() && ok;
    co_await eng::NextFrame{};
    ok = loadUnitTable() && ok;
    if (!ok) {
        // The game cannot run without its tables: say so and stop rather
        // than sit on the loading screen.
        eng::log::error("the game's data tables are damaged; reinstall the game");
        if (auto* app = eng::Application::current()) app->requestQuit(1);
        co_return;
    }
    m_ready = true;
    if (!nextScene.empty()) {
        if (auto* w = eng::World::current()) w->LoadScene(nextScene);
    }
}
