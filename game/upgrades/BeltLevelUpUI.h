#pragma once
// The line level-up panel: the line's level, what the next level brings,
// one level or up to five at once for gold, and at level 100 the rebirth
// (by video or for diamonds) that sends the line back to level 1 with a
// lasting price bonus, three times at most. It carries its own money,
// diamond and profit read-outs. The window count and the factory's touch
// block come from the BaseUI on the same object.
//
// Template: the children named in the header comment of BeltLevelUpUI.cpp.

#include "game/base/BigInteger.h"
#include "game/save/Archive.h"
#include "game/ui/LinePanels.h"

#include <memory>
#include <string>

namespace eng::ui {
class Button;
class Text;
} // namespace eng::ui

class BeltLevelUpUI : public BeltLevelUpPanel {
public:
    static constexpr const char* kReadOutKey = "LoopUpdateTopPanelInfo";

    void Awake() override;
    void OnDisable() override;

    void initUI(CommonWorkFlow::Callback<int> ation, int beltId) override;
    void close();
    void updateUI();
    void updateTopPanel();

    // What the buttons run (a click on an inert button never gets here).
    void upOne();
    void upMore();
    void rebirthByVideo();
    void rebirthByDiamond();

    int maxLv = 100;
    int costCount = 5;
    int engineId = 0;
    int beltId = 0; // the line last opened, as the main screen knows it
    std::shared_ptr<EngineInfo> info;
    int lv = 0;
    BigInteger oneUpGold;
    BigInteger moreUpGold;
    BigInteger willUpGold;
    BigInteger myUpGold;
    int upMoveLv = 1;
    CommonWorkFlow::Callback<int> callBack;
    bool canUploadResetWinAppear = true;

private:
    eng::Routine refreshLoop();
    void ResetEngin();
    void autoClose();
    // The tutorial's steps in this panel: buy one level with the close
    // button held, then close.
    static constexpr float kStepDelay = 0.3f;
    void startBuyStep();
    void finishBuyStep();
    void holdClose(bool hold);
    bool m_closeHeld = false;
    eng::RoutineId m_stepDelay = 0;
    eng::GameObject* find(const char* path) const;
    eng::ui::Text* text(const char* path) const;
    eng::ui::Button* button(const char* path) const;
    void show(const char* path, bool on) const;
    eng::RoutineId m_loop = 0;
};
