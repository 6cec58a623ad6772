#pragma once
// The effect that shows a newly opened line.

#include "game/ui/LinePanels.h"

class OpenNewBeltEffectUI : public NewBeltEffect {
public:
    void init(int id) override;
    int id = 0;
};
