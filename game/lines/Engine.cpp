// Placeholder: the line lands in its own change.
#include "game/lines/Engine.h"

#include "game/lines/BeltEngine.h"

void Engine::Deserialize(eng::FieldReader&) {}
void Engine::OnEnable() {}
void Engine::OnDisable() {}
void Engine::init(int lineId, int lv) {
    id = lineId;
    openLv = lv;
}
void Engine::runStart() {}
void Engine::loadTexture() {}
void Engine::upGrade() {}
void Engine::updateMechanism(BeltUpType) {}
void Engine::updateUI() {}
bool Engine::isUnlock() const { return info && info->state == 2; }
bool Engine::isLoading() const { return false; }
bool Engine::isTutorialRest() const { return false; }
void Engine::setTmpSpeed(float, float, float, float, bool) {}
void Engine::stopTmpSpeed(bool) {}
void Engine::setProductivityScale(float scale) { productivityScale = scale; }
void Engine::setSellScale(float scale) { sellScale = static_cast<int>(scale); }
int Engine::getTotalItemNum() const { return 0; }
bool Engine::canCreateItem() const { return false; }
bool Engine::reachedMaxCount() const { return false; }
Mechanism* Engine::createInItemToBeltIn(eng::Vec2) { return nullptr; }
bool Engine::IsCanPest(int) const { return false; }
void Engine::createOutItemToBeltOut(eng::Vec2, int, int) {}
const std::vector<Mechanism*>& Engine::createOutItemToBeltOut(int, int) { return tmplst; }
Mechanism* Engine::createSpecialItemBeltIn(eng::Vec2) { return nullptr; }
Mechanism* Engine::createOutItemToBeltIn(eng::Vec2) { return nullptr; }
void Engine::sellItem(int, int) {}
void Engine::sellItemDefualtColor(int) {}
void Engine::createFlyGold(const std::string&) {}
FlyGold* Engine::getPoolFlyGold() { return nullptr; }
void Engine::addPoolFlyGold(FlyGold&) {}
void Engine::createMakeAni() {}
void Engine::playMakeAni() {}
std::string Engine::creamAniStateName(int) { return {}; }
const std::string& Engine::switchSpriteName(int, int, int) {
    static const std::string none;
    return none;
}
eng::Routine Engine::loadTextureLater() { co_return; }
eng::Routine Engine::flyLater(float, std::string, bool) { co_return; }
BeltEngine* Engine::in() const { return beltIn.get(); }
BeltEngine* Engine::out() const { return beltOut.get(); }
