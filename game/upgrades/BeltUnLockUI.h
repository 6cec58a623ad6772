#pragma once
// The unlock offer of the next locked line, in place of its controls: the
// level button opens the line for free once the player has reached its
// opening level; before that each rewarded video counts towards opening it
// early (line 2, the tutorial's, opens only by level).
//
// Template children: "moneyBtn" ("Text", "icon"), "adsBtn" ("Text", "icon",
// "adsIcon"), "unlock1", "unlock2", and "Name" (the line's name).

#include "engine/scene/ObjectRef.h"
#include "game/lines/EngineUI.h"

#include <memory>

namespace eng::ui {
class Button;
class Text;
} // namespace eng::ui

class BeltUnLockUI : public LineUnlockOffer {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void init(int id, std::shared_ptr<EngineInfo> info, Engine* line, int openLv) override;
    void updateUI();
    void switchLanguage(const std::string& ignored = {});
    // The two buttons' work (also what a click runs).
    void unlockByLevel();
    void unlockByVideo();

    int beltId = 0;
    std::shared_ptr<EngineInfo> info;
    eng::Handle<Engine> engine;
    int openLv = 1;
    int needAdsNum = 1;
    eng::Handle<eng::ui::Text> adsTxt;
    eng::Handle<eng::ui::Button> adsBtn;
    eng::Handle<eng::ui::Button> moneyLockBtn;

private:
    eng::Routine refreshLoop();
    void openLine();
    void pointAtUnlock();
    void listenToLanguage(bool on);
    eng::RoutineId m_loop = 0;
    bool m_listening = false;
};
