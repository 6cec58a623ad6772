// Placeholder until the unlock flow lands.
#include "game/upgrades/OpenNewBeltEffectUI.h"

void OpenNewBeltEffectUI::init(int lineId) { id = lineId; }
