/*
 * Gives dialogs helpers that put up with missing pieces: an absent part, text, game state or
 * platform helper turns the call into a no-op, a null result or a fallback. Lookups log a warning
 * for a missing part, and the setters accept the null they return, so a dialog can chain the two
 * without checks. The top bar read-out is the one piece that keeps running, by scheduling itself
 * again.
 */
#include "game/ui/DialogParts.h"

#include "engine/core/Log.h"
#include "engine/scene/Handle.h"
#include "game/base/Ports.h"
#include "game/core/GameMgr.h"
#include "game/data/GameDataMgr.h"
#include "game/platform/PlatformHelper.h"
#include "game/save/Config.h"
#include "game/ui/GameUIMgr.h"

namespace dialog_parts {

eng::GameObject* findObject(eng::GameObject& root, std::string_view path) {
    eng::GameObject* o = root.Find(path);
    if (!o) warnMissing(root, path);
    return o;
}

void warnMissing(const eng::GameObject& root, std::string_view path) {
    eng::log::warn("dialog '" + root.name() + "' has no part '" + std::string(path) + "'");
}

void setTableText(eng::ui::Text* text, int id) {
    if (!text) return;
    if (const GameDataMgr* data = GameDataMgr::getInst()) data->setLanguageTxt(*text, id);
}

void setText(eng::ui::Text* text, const std::string& s) {
    if (text) text->setText(s);
}

void show(eng::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

void designEvent(const std::string& name) {
    if (PlatformHelper* p = PlatformHelper::getInst()) p->GADesignEvent(name);
}

void report(const std::string& name, int value) {
    if (PlatformHelper* p = PlatformHelper::getInst()) {
        if (value < 0)
            p->GADesignEvent(name);
        else
            p->GADesignEvent(name, value);
    } else {
        // The port takes only a name here, so the value is folded into it: "open" with 3 is sent
        // as "open:3".
        Ports::analytics().designEvent(value < 0 ? name : name + ":" + std::to_string(value));
    }
}

CommonWorkFlow::LogicScheduler* scheduler() {
    GameMgr* game = GameMgr::getInst();
    return game ? &game->mLogicScheduler : nullptr;
}

GameUIMgr* mainScreen() {
    // The cast gives null both when no screen is registered and when the registered one is of
    // another type.
    return dynamic_cast<GameUIMgr*>(Ports::mainScreen());
}

void runTopPanelReadOut(eng::Component& panel, const std::string& key) {
    GameMgr* gm = GameMgr::getInst();
    if (!gm) return;
    eng::GameObject& root = panel.gameObject();
    auto put = [&root](const char* path, const std::string& s) {
        if (eng::GameObject* o = root.Find(path))
            if (auto* t = o->GetComponent<eng::ui::Text>()) t->setText(s);
    };
    put("TopPanel/MoneyInfo/Text", "$" + gm->getUnitMorePointString(gm->gold(), 3));
    put("TopPanel/DiamondInfo/Text", std::to_string(Config::CurrentDiamond));
    put("TopPanel/ProfitInfo/Text", gm->getProfitPercentText());
    eng::Handle<eng::Component> self(&panel);
    // The tick holds a handle, not the panel, because the panel may be destroyed within the
    // second. A destroyed or inactive panel ends the loop, so it must be started again when the
    // panel is next shown.
    gm->mLogicScheduler.Schedule(
        [self, key] {
            if (eng::Component* me = self.get(); me && me->isActiveAndEnabled())
                runTopPanelReadOut(*me, key);
        },
        1.0f, key);
}

} // namespace dialog_parts
