#pragma once
// What the main screen needs of the panels that sit above it in the module
// graph (game/upgrades): they derive from these, and the main screen holds
// them by these types.

#include "engine/scene/Component.h"
#include "game/framework/Callback.h"

// The line level-up panel (with rebirth).
class BeltLevelUpPanel : public eng::Component {
public:
    // Shows the panel for line beltId; ation runs with the line id when it closes.
    virtual void initUI(CommonWorkFlow::Callback<int> ation, int beltId) = 0;
};

// The effect that shows a newly opened line.
class NewBeltEffect : public eng::Component {
public:
    virtual void init(int id) = 0;
};
