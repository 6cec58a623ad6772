// Placeholder until the level-up panel lands.
#include "game/upgrades/BeltLevelUpUI.h"

void BeltLevelUpUI::initUI(CommonWorkFlow::Callback<int> /*ation*/, int id) { beltId = id; }
