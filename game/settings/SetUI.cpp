/*
 * Wires the settings panel's buttons by object name and carries out what each one does. Start
 * looks the names up once, and a tap then runs the matching member function. The privacy, language
 * and rating handlers do their work first and finish through close, which hides and destroys the
 * panel.
 */
#include "game/settings/SetUI.h"

#include "engine/core/Log.h"
#include "engine/platform/NativeBridge.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UI.h"
#include "game/platform/DesktopHost.h"
#include "game/platform/SDKSupervisor.h"
#include "game/platform/StorePage.h"
#include "game/ui/GameUIMgr.h"

namespace {
// Depth-first search below o, not counting o itself; with duplicate names the first in that order
// wins, and null means none was found.
eng::GameObject* findByName(eng::GameObject& o, std::string_view name) {
    for (const auto& child : o.children()) {
        if (child->name() == name) return child.get();
        if (eng::GameObject* found = findByName(*child, name)) return found;
    }
    return nullptr;
}
} // namespace

void SetUI::Start() {
    const std::pair<const char*, void (SetUI::*)()> buttons[] = {
        {"secretBtn", &SetUI::onPrivacy},
        {"languageBtn", &SetUI::onLanguage},
        {"dianzhanBtn", &SetUI::onRate},
        {"closeBtn", &SetUI::close},
    };
    for (const auto& [name, action] : buttons) {
        eng::GameObject* o = findByName(gameObject(), name);
        auto* button = o ? o->GetComponent<eng::ui::Button>() : nullptr;
        if (!button) {
            // A missing button costs only its own function: the loop goes on to wire the others.
            eng::log::warn(std::string("settings panel: no button ") + name);
            continue;
        }
        // The member pointer is copied into the listener because the table is local to Start and
        // gone by the time of a tap.
        button->onClick.addListener([this, action = action] { (this->*action)(); });
    }
    if (eng::GameObject* panel = gameObject().Find("PanelInfo")) playAtion(panel->transform());
}

bool SetUI::platformHasConsentDialog() {
    eng::NativeBridge* bridge = eng::NativeBridge::current();
    // With no bridge at all the answer is also false, which leads to the game's own panel.
    return bridge && !dynamic_cast<DesktopHost*>(bridge);
}

void SetUI::onPrivacy() {
    if (platformHasConsentDialog()) {
        if (SDKSupervisorDemo* sdk = SDKSupervisorDemo::getInst()) sdk->Privacy();
    } else if (GameUIMgr* main = GameUIMgr::getInst()) {
        // The desktop has no consent dialog of its own: this game's panel
        // stands in, on the page where the saved data can be deleted.
        main->openDataMgr();
    }
    close();
}

void SetUI::onLanguage() {
    if (GameUIMgr* main = GameUIMgr::getInst()) main->openLanguageUI(false);
    close();
}

void SetUI::onRate() {
    StorePage::open();
    close();
}

void SetUI::close() {
    gameObject().SetActive(false);
    if (auto* world = eng::World::current()) world->Destroy(gameObject());
}
