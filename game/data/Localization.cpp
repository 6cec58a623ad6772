/*
 * Turns a device locale into one of nine language indexes, keeps the chosen index in the
 * preferences and has the texts on screen refilled. A locale passes through two name tables, and
 * the resulting index goes to selectLanguage, which updates GameDataMgr first and raises the lent
 * event after that. LanguageTxt subscribes to the event while enabled and remembers the index it
 * last filled with, so a panel that was disabled during a change catches up when it is enabled
 * again.
 */
#include "game/data/Localization.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "game/data/GameDataMgr.h"

namespace Localization {
namespace {
std::optional<int>& forced() {
    static std::optional<int> f;
    return f;
}

// Holds a borrowed pointer: the owner of the event has to set it back to null before the event is
// destroyed, since selectLanguage and LanguageTxt use it.
CommonWorkFlow::Callback<std::string>*& lentEvent() {
    static CommonWorkFlow::Callback<std::string>* e = nullptr;
    return e;
}

// The device languages the game knows, by the English names phones report.
const std::map<std::string, int>& languageNameValue() {
    static const std::map<std::string, int> m{
        {"ChineseSimplified", 0}, {"Chinese", 0}, {"ChineseTraditional", 0},
        {"English", 1},           {"Japanese", 2}, {"Korean", 3},
        {"German", 4},            {"French", 5},  {"Dutch", 6},
        {"Arabic", 7},            {"Russian", 8},
    };
    return m;
}
} // namespace

std::string deviceLanguageName(const std::string& locale) {
    std::string lang, rest;
    const auto cut = locale.find_first_of("_-");
    lang = locale.substr(0, cut);
    // "zh_TW" cuts into "zh" and "TW", and "zh-Hant-HK" into "zh" and "Hant-HK"; a bare "en" has
    // no separator and leaves rest empty.
    if (cut != std::string::npos) rest = locale.substr(cut + 1);
    std::transform(lang.begin(), lang.end(), lang.begin(), ::tolower);
    if (lang == "zh") {
        // Traditional script for Taiwan, Hong Kong and Macau, or when asked for.
        if (rest == "TW" || rest == "HK" || rest == "MO" || rest.find("Hant") != std::string::npos)
            return "ChineseTraditional";
        return "ChineseSimplified";
    }
    static const std::map<std::string, std::string> names{
        {"en", "English"}, {"ja", "Japanese"}, {"ko", "Korean"},  {"de", "German"},
        {"fr", "French"},  {"nl", "Dutch"},    {"ar", "Arabic"},  {"ru", "Russian"},
        {"es", "Spanish"}, {"it", "Italian"},  {"pt", "Portuguese"}, {"tr", "Turkish"},
        {"pl", "Polish"},  {"sv", "Swedish"},  {"th", "Thai"},    {"vi", "Vietnamese"},
        {"id", "Indonesian"},
    };
    auto it = names.find(lang);
    return it == names.end() ? std::string() : it->second;
}

int languageIndexForDevice(const std::string& name) {
    auto it = languageNameValue().find(name);
    // A name can be known to deviceLanguageName and still have no index: "es_ES" becomes
    // "Spanish", which is not in this table and gives 1.
    return it == languageNameValue().end() ? static_cast<int>(GameLanguage::En) : it->second;
}

int languageIndexFromDevice(const std::vector<std::string>& locales) {
    if (locales.empty()) return static_cast<int>(GameLanguage::En);
    return languageIndexForDevice(deviceLanguageName(locales.front()));
}

void selectLanguage(int id) {
    if (id < 0 || id >= kLanguageCount) return;
    // While a language is forced, even a choice made in the panel stays out of the preferences.
    if (!forced()) eng::PlayerPrefs::SetInt("languageID", id);
    if (auto* data = GameDataMgr::getInst()) data->setLanguageID(id);
    // Comes after setLanguageID because the listening updateTxt reads the new index back from
    // GameDataMgr; the string argument is ignored there.
    if (auto* event = languageEvent(); event && *event) (*event)("");
}

void chooseFirstStartLanguage() {
    if (forced()) {
        selectLanguage(*forced());
        return;
    }
    if (eng::PlayerPrefs::HasKey("languageID")) return;
    selectLanguage(languageIndexFromDevice(eng::Device::preferredLocales()));
}

int savedLanguage() {
    const int id = eng::PlayerPrefs::GetInt("languageID", -1);
    if (id >= 0 && id < kLanguageCount) return id;
    // Reached with an index outside 0 to 8. Without a stored key this is a plain first start, and
    // nothing is logged.
    if (eng::PlayerPrefs::HasKey("languageID")) {
        // -1 is also what GetInt gives for a value it refused, and has said why.
        const std::string what = id == -1 ? std::string("does not hold a language")
                                          : "is " + std::to_string(id) + ", not a language";
        eng::log::error("preference languageID " + what + " from 0 to " +
                        std::to_string(kLanguageCount - 1) +
                        "; removed, so the device language is chosen again");
        eng::PlayerPrefs::DeleteKey("languageID");
    }
    return static_cast<int>(GameLanguage::En);
}

void forceLanguage(std::optional<int> id) { forced() = id; }
std::optional<int> forcedLanguage() { return forced(); }

void setLanguageEvent(CommonWorkFlow::Callback<std::string>* event) { lentEvent() = event; }
CommonWorkFlow::Callback<std::string>* languageEvent() { return lentEvent(); }

} // namespace Localization

void LanguageTxt::Deserialize(eng::FieldReader& f) {
    f.read("Id", Id);
    // Old entries go only when the field is present, so reading again replaces the list instead of
    // appending to it.
    if (f.has("languageInfos")) languageInfos.clear();
    f.each("languageInfos", [this](eng::FieldReader& e) {
        auto& info = languageInfos.emplace_back();
        e.read("text", info.text);
        e.read("languageID", info.languageID);
    });
}

void LanguageTxt::OnEnable() {
    if (auto* event = Localization::languageEvent(); event && !m_listening) {
        *event += CommonWorkFlow::Callback<std::string>(this, &LanguageTxt::updateTxt);
        m_listening = true;
    }
    const auto* data = GameDataMgr::getInst();
    // preLanguageId starts at -1, so the first enable fills the texts and later ones do so only
    // after a missed change.
    if (data && preLanguageId != data->languageID()) updateTxt();
}

void LanguageTxt::OnDisable() {
    if (auto* event = Localization::languageEvent(); event && m_listening)
        *event -= CommonWorkFlow::Callback<std::string>(this, &LanguageTxt::updateTxt);
    m_listening = false;
}

void LanguageTxt::updateTxt(const std::string&) {
    auto* data = GameDataMgr::getInst();
    if (!data) return;
    for (const auto& info : languageInfos) {
        eng::GameObject* target = info.text.empty() ? &gameObject() : gameObject().Find(info.text);
        if (!target) continue;
        // Only the first text component on the object is filled.
        for (auto& c : target->components()) {
            if (auto* t = dynamic_cast<eng::TextTarget*>(c.get())) {
                data->setLanguageTxt(*t, info.languageID);
                break;
            }
        }
    }
    // Not reached without a GameDataMgr, so the next enable still sees a difference and tries
    // again.
    preLanguageId = data->languageID();
}
