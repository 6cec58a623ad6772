// Placeholder: the line panel lands in its own change.
#include "game/lines/EngineUI.h"

#include "game/lines/Engine.h"

void EngineUI::Deserialize(eng::FieldReader&) {}
void EngineUI::initUI(std::shared_ptr<EngineInfo> i, int lv, Engine* line) {
    info = std::move(i);
    openLv = lv;
    engine = line;
}
void EngineUI::upGrade() {}
void EngineUI::updateUI() {}
void EngineUI::autoUpdate() {}
eng::Routine EngineUI::refreshLoop() { co_return; }
