#pragma once
// Owns the save: reads the preference records and the archive within its
// creation, and writes them back every time the app goes to the background
// and when it is closed. Survives scene changes.

#include "engine/scene/Component.h"
#include "game/save/Archive.h"
#include "game/save/ArchiveState.h"
#include "game/save/BinarySaver.h"
#include "game/save/Config.h"

#include <filesystem>
#include <string>

class ArchiveMgr : public eng::Component {
public:
    ~ArchiveMgr() override;
    static ArchiveMgr* getInst() { return instance; }

    void Deserialize(eng::FieldReader& fields) override;
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void LoadGame();
    void SaveGame();
    Archive& ReadArchive();
    void SaveArchive();
    bool isNewPlayer() const;

    // The game state comes up: it is built from the record read at start-up
    // and written back with every save until it unregisters.
    void registerState(ArchiveState& state);
    void unregisterState(ArchiveState& state);

    // Preference records kept in Config.
    void LoadUserData();
    void SaveUserData();
    void LoadAllBuff();
    void SaveAllBuff();
    void LoadDateTime();
    // The dashboard's steps ("Config/DashboardJson") and its running state.
    static void LoadDashboardJson();
    // The shop's catalogue ("Config/ShopInfoJson"), all or nothing: a refused
    // file leaves the four lists empty and logs an error naming the file,
    // the key and the fix.
    static void LoadShopInfo();
    void LoadDashboardInfo();
    void SaveDashboardInfo();

    std::filesystem::path archivePath() const;

    // The player's request to forget them: every preference, the archive and
    // every copy of both go, and from then on this run writes nothing back,
    // not even at close, so the next start is a new game. True when every
    // file is gone.
    bool deleteSavedData();
    bool dataDeleted() const { return m_dataDeleted; }

    // Developer switches from "developer.json" in the data directory, which
    // override the scene's values: isTest, clearSave, isNewFunction, and for
    // crash testing autoSaveSeconds (save this often; 0 never) and saveJournal
    // (append each completed save's time to "save-journal.txt").
    void loadDeveloperSettings();

    Archive curArchive;
    bool clearSave = false;
    bool isTest = false;
    std::int32_t pestOfflineLimiteTime = 86400;
    // The most an absence pays gold for; the balance simulator pays the same.
    static constexpr std::int32_t kMoneyOfflineLimitDefault = 86400;
    std::int32_t MoneyOfflineLimiteTime = kMoneyOfflineLimitDefault;
    bool isNewFunction = true;
    BinarySaver BS;
    std::string ArchiveName = "AAAA";
    float autoSaveSeconds = 0.0f;
    bool saveJournal = false;

private:
    // One catalogue item from its JSON object.
    static ShopBonusAndBoostAndDiamondInfo LoadShopInfo_2(eng::FieldReader& fields,
                                                          eng::ContentErrors& problems);
    static Archive testArchive();
    static Archive newArchive();
    ArchiveState* m_state = nullptr;
    bool m_dataDeleted = false;
    static inline ArchiveMgr* instance = nullptr;
};
