#pragma once
// The pest screen. (Placeholder while it is written.)

#include "game/ui/PestShopPanels.h"

class PestUI : public PestPanel {
public:
    void Init() override {}
    void PestIsCanOpen(int) override {}
    void OpenGetNewItem(int) override {}
};
