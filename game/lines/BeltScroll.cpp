// Placeholder: the line manager lands in its own change.
#include "game/lines/BeltScroll.h"

#include "game/lines/Engine.h"

void BeltScroll::Deserialize(eng::FieldReader&) {}
void BeltScroll::Awake() { inst = this; }
void BeltScroll::Start() {}
void BeltScroll::OnDestroy() {
    if (inst == this) inst = nullptr;
}
void BeltScroll::unlockEngine(int, int) {}
void BeltScroll::upGradeEngine(int) {}
void BeltScroll::updateAllEngineSellPrice() {}
void BeltScroll::ADSUpgrade(int) {}
void BeltScroll::DiamondUpgrade(int) {}
void BeltScroll::setTmpSpeed(float, float, float, float, int, bool) {}
void BeltScroll::stopTmpSpeed(int, bool) {}
void BeltScroll::setProductivityScale(float, int) {}
void BeltScroll::setSellPriceScale(float, int, bool) {}
void BeltScroll::hideByLoaded(Engine&) {}
void BeltScroll::checkInCameraView(float) {}
void BeltScroll::touchAccelerate(float, eng::Vec2) {}
void BeltScroll::dragAccelerateMouseUp() {}
void BeltScroll::updateShadowPos() {}
void BeltScroll::loadNext() {}
Engine* BeltScroll::engine(int lineId) const {
    auto it = allEngines.find(lineId);
    return it == allEngines.end() ? nullptr : it->second.get();
}
