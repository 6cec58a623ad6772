#pragma once
// The dashboard panel. (Placeholder while it is written.)

#include "game/ui/EventPanels.h"

class Dashboard : public DashboardPanel {
public:
    void InitNeedleState() override {}
};
