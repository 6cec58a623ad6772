#pragma once
// The line level-up panel, with the rebirth flow at level 100.

#include "game/ui/LinePanels.h"

class BeltLevelUpUI : public BeltLevelUpPanel {
public:
    void initUI(CommonWorkFlow::Callback<int> ation, int beltId) override;
    int beltId = 0;
};
