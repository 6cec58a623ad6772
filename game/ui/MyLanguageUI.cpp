/*
 * Lets the player pick a language and passes the choice to Localization. Awake fills the
 * device-name map and wires the buttons, then onOpen settles on a starting index and sends it
 * through onClickBtn, the same path a tap takes. While open, the panel listens to the language
 * event so that its close label follows the choice. Both close and OnDestroy drop that listener,
 * because the event outlives the panel.
 */
#include "game/ui/MyLanguageUI.h"

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/World.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/data/GameDataMgr.h"
#include "game/data/Localization.h"

namespace {
// The label of the chosen language; the others are white.
constexpr eng::Color kChosenLabel{0.258f, 0.439f, 0.196f, 1.0f};
constexpr int kCloseLabelText = 34;

eng::GameObject* languageButton(eng::GameObject& panel, int id) {
    return panel.Find("PanelInfo/Buttons/Button" + std::to_string(id));
}
} // namespace

MyLanguageUI* MyLanguageUI::open(eng::GameObject* parent, bool isStart) {
    eng::GameObject* obj = eng::Prefabs::Instantiate(kTemplate, parent);
    auto* panel = obj ? obj->GetComponent<MyLanguageUI>() : nullptr;
    // A template that fails at the first start must not leave the game without a language, so
    // Localization then chooses one without the panel. An object built without the component is
    // destroyed rather than left under the parent.
    if (!panel) {
        eng::log::error(std::string("language panel: ") + kTemplate +
                        " did not build or has no MyLanguageUI");
        if (isStart) Localization::chooseFirstStartLanguage();
        if (obj) eng::World::current()->Destroy(*obj);
        return nullptr;
    }
    if (!isStart) return panel;
    // Called directly because the panel is closed on the next line, before Start could do it. It
    // needs the name map that Awake fills.
    panel->onOpen();
    panel->close();
    return nullptr;
}

void MyLanguageUI::Awake() {
    // Several names may share an index, as the three Chinese ones do. A name not listed here falls
    // back to English in onOpen.
    languageNameValue = {
        {"ChineseSimplified", 0},
        {"Chinese", 0},
        {"ChineseTraditional", 0},
        {"English", 1},
        {"Japanese", 2},
        {"Korean", 3},
        {"German", 4},
        {"French", 5},
        {"Dutch", 6},
        {"Arabic", 7},
        {"Russian", 8},
    };
    for (int id = 0; id < Localization::kLanguageCount; ++id) {
        eng::GameObject* button = languageButton(gameObject(), id);
        if (!button) {
            eng::log::warn("language panel: no Button" + std::to_string(id));
            continue;
        }
        if (auto* mark = button->Find("gou")) mark->SetActive(false);
        if (auto* b = button->GetComponent<eng::ui::Button>())
            b->onClick.addListener([this, id] { onClickBtn(id); });
    }
    if (auto* closeObj = gameObject().Find("PanelInfo/closeBtn"))
        if (auto* b = closeObj->GetComponent<eng::ui::Button>())
            b->onClick.addListener([this] { close(); });
}

void MyLanguageUI::Start() {
    onOpen();
}

void MyLanguageUI::onOpen() {
    // Keeps a later Start from selecting again after open has already run this step.
    if (m_opened) return;
    m_opened = true;
    int id = static_cast<int>(GameLanguage::En);
    // A forced language wins over everything. Without a saved "languageID" the device's first
    // locale decides, so "German" gives 4; otherwise the saved index is used.
    if (const auto forced = Localization::forcedLanguage()) {
        id = *forced;
    } else if (!eng::PlayerPrefs::HasKey("languageID")) {
        const auto locales = eng::Device::preferredLocales();
        const std::string device =
            locales.empty() ? std::string() : Localization::deviceLanguageName(locales.front());
        auto it = languageNameValue.find(device);
        if (it != languageNameValue.end()) {
            id = it->second;
        } else if (auto* data = GameDataMgr::getInst()) {
            // Reached when the device reports no locale or one outside the map; id is still
            // English.
            data->setLanguageID(id);
        }
    } else if (auto* data = GameDataMgr::getInst()) {
        id = data->languageID();
    }
    // Selecting comes before subscribing, so the panel does not hear its own first selection; the
    // direct refreshTexts call below sets the label instead.
    onClickBtn(id);
    if (auto* event = Localization::languageEvent(); event && !m_listening) {
        *event += CommonWorkFlow::Callback<std::string>(this, &MyLanguageUI::refreshTexts);
        m_listening = true;
    }
    refreshTexts();
}

void MyLanguageUI::onClickBtn(int id) {
    // An index out of range, such as -1, changes neither the marks nor the current language.
    if (id < 0 || id >= Localization::kLanguageCount) {
        eng::log::warn("language panel: no language " + std::to_string(id));
        return;
    }
    // Going over all buttons clears the earlier mark without having to remember which one it was.
    for (int i = 0; i < Localization::kLanguageCount; ++i) {
        eng::GameObject* button = languageButton(gameObject(), i);
        if (!button) continue;
        if (auto* mark = button->Find("gou")) mark->SetActive(i == id);
        if (auto* label = button->Find("Text"))
            if (auto* t = label->GetComponent<eng::ui::Text>())
                t->setColor(i == id ? kChosenLabel : eng::Color::white());
    }
    Localization::selectLanguage(id);
}

void MyLanguageUI::refreshTexts(const std::string&) {
    auto* data = GameDataMgr::getInst();
    auto* label = gameObject().Find("PanelInfo/closeBtn/Text");
    if (!data || !label) return;
    if (auto* t = label->GetComponent<eng::ui::Text>()) data->setLanguageTxt(*t, kCloseLabelText);
}

void MyLanguageUI::stopListening() {
    // The flag makes a second call harmless: close stops listening, and OnDestroy does so again
    // when the object goes.
    if (auto* event = Localization::languageEvent(); event && m_listening)
        *event -= CommonWorkFlow::Callback<std::string>(this, &MyLanguageUI::refreshTexts);
    m_listening = false;
}

void MyLanguageUI::close() {
    stopListening();
    // Hidden at once, so a panel removed in the moment it was made never
    // shows for the frame it still exists.
    gameObject().SetActive(false);
    if (auto* world = eng::World::current()) world->Destroy(gameObject());
}

void MyLanguageUI::OnDestroy() {
    // Removed some other way (its scene ended): the event outlives it.
    stopListening();
    BaseUI::OnDestroy();
}
