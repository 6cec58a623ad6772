#pragma once
// Small pieces the main screen's dialogs share: finding their parts by path,
// table texts, analytics and the game's logic scheduler, each of which may be
// missing in a reduced scene (a preview, a test without the game state).

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

#include <string>
#include <string_view>

class GameUIMgr;
namespace CommonWorkFlow {
class LogicScheduler;
}

namespace dialog_parts {

void warnMissing(const eng::GameObject& root, std::string_view path);

// The component T on the object at path below root; nullptr (and a warning
// naming the dialog and the path) when the template lacks it.
template <class T> T* find(eng::GameObject& root, std::string_view path) {
    eng::GameObject* o = path.empty() ? &root : root.Find(path);
    T* c = o ? o->GetComponent<T>() : nullptr;
    if (!c) warnMissing(root, path);
    return c;
}
eng::GameObject* findObject(eng::GameObject& root, std::string_view path);

// Puts the table text with that id into the text; leaves the text as it is
// when there is no table or no such id.
void setTableText(eng::ui::Text* text, int id);
void setText(eng::ui::Text* text, const std::string& s);
void show(eng::GameObject* o, bool on);

// Design events through the platform helper, when it is up.
void designEvent(const std::string& name);
// A design event with a value (a negative value: none) through the platform
// helper when it is up, so the value reaches the analytics service;
// otherwise to the game's analytics port.
void report(const std::string& name, int value = -1);

// The game state's scheduler; nullptr without a game state.
CommonWorkFlow::LogicScheduler* scheduler();

// The main screen while it exists (its instance pointer outlives it).
GameUIMgr* mainScreen();

// A panel's own copy of the top bar's read-outs (TopPanel/MoneyInfo/Text,
// TopPanel/DiamondInfo/Text, TopPanel/ProfitInfo/Text below the panel):
// filled now and again every logic second under key while the panel is
// active. The panel cancels the key when it closes.
void runTopPanelReadOut(eng::Component& panel, const std::string& key);

} // namespace dialog_parts
