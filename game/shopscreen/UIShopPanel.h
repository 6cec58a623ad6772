#pragma once
// The shop screen. (Placeholder while it is written.)

#include "game/ui/PestShopPanels.h"

class UIShopPanel : public ShopPanel {
public:
    void OnShow() override {}
    void UpdateTopPanelInfo() override {}
    eng::Vec2 ReturnTopPanelVec(const std::string&) override { return {}; }
};
