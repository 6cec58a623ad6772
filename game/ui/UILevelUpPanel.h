#pragma once
// The player level-up reward dialog.

#include "engine/scene/Component.h"

class UILevelUpPanel : public eng::Component {
public:
    void OnShow(int level);
};
