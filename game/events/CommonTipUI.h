#pragma once
// The event tip dialog. (Placeholder while it is written.)

#include "game/ui/EventPanels.h"

class CommonTipUI : public EventTipDialog {
public:
    void openTip(TipType, CommonWorkFlow::Callback<int>, int, const std::string&) override {}
};
