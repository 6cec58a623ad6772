#pragma once
// What the main screen needs of the pest screen and the shop, which sit
// above it in the module graph (game/collection, game/shopscreen): they
// derive from these, and the main screen holds them by these types.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <string>

// The pest screen: collection grid, pest card, fragments found while away,
// and the show of a pest just caught.
class PestPanel : public eng::Component {
public:
    // Once, when the main screen starts.
    virtual void Init() = 0;
    // The pest and shop buttons follow the highest open line.
    virtual void PestIsCanOpen(int num) = 0;
    virtual void OpenGetNewItem(int id) = 0;
};

// The shop screen with its three tabs.
class ShopPanel : public eng::Component {
public:
    virtual void OnShow() = 0;
    virtual void UpdateTopPanelInfo() = 0;
    // Where the fly animations end: the icon of "Money", "Diamond" or "Profit".
    virtual eng::Vec2 ReturnTopPanelVec(const std::string& str) = 0;
};

// What a gift box gave.
class AwardTipPanel : public eng::Component {
public:
    virtual void OnShow() = 0;
};
