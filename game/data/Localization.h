#pragma once
// Nine languages: the device language picks one at the first start, the
// player can change it in the language panel, and texts are filled by id.

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/TextTarget.h"
#include "game/framework/Callback.h"

enum class GameLanguage : int { Cn = 0, En = 1 };

namespace Localization {

constexpr int kLanguageCount = 9;

// The English name of a device language from an SDL locale ("zh_TW" ->
// "ChineseTraditional", "es_ES" -> "Spanish"); empty when unknown.
std::string deviceLanguageName(const std::string& locale);
// Device-language name to language index; English (1) for names not listed.
int languageIndexForDevice(const std::string& deviceLanguageName);
// The index the device's most preferred locale selects.
int languageIndexFromDevice(const std::vector<std::string>& preferredLocales);

// Selects, saves and announces a language (the language panel's choice).
void selectLanguage(int id);
// At the first start (no "languageID" preference) chooses from the device.
void chooseFirstStartLanguage();

// The saved language ("languageID"), English when none is saved. A saved
// value that is no language would blank every text for good: it is logged and
// removed, so the first-start choice runs again.
int savedLanguage();

// A language forced from the command line: used instead of the preference
// and never saved.
void forceLanguage(std::optional<int> id);
std::optional<int> forcedLanguage();

// The event a language change is announced on and panel texts listen to.
// The game state lends its own while it runs; with none lent, a change only
// reaches texts that are enabled afterwards.
void setLanguageEvent(CommonWorkFlow::Callback<std::string>* event);
CommonWorkFlow::Callback<std::string>* languageEvent();

} // namespace Localization

// Fills the listed texts of a panel and refills them when the language changes.
class LanguageTxt : public eng::Component {
public:
    struct languageInfo {
        std::string text; // path of the text object, relative to this object ("" = itself)
        int languageID = 0; // the text id to show
    };

    void Deserialize(eng::FieldReader& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void updateTxt(const std::string& ignored = {});

    int preLanguageId = -1;
    int Id = 0;
    std::vector<languageInfo> languageInfos;

private:
    bool m_listening = false;
};
