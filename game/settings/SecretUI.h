#pragma once
// The privacy consent panel and its data management page.
// (Placeholder: filled by the privacy work.)

#include "game/framework/BaseUI.h"
#include "game/ui/SettingsPanels.h"

class SecretUI : public ConsentPanel {
public:
    void showStart(std::function<void()> ation) override { thisAtion = std::move(ation); }
    void showDataMgr() override {}
    std::function<void()> thisAtion;
};
