#pragma once
// What a gift box gave. (Placeholder while it is written.)

#include "game/ui/PestShopPanels.h"

class UIAwartTipPanel : public AwardTipPanel {
public:
    void OnShow() override {}
};
