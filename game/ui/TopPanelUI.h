#pragma once
// The top bar: gold, diamonds, profit, the player level and its experience
// bar, the settings button, the player level-up button (usable with a shine
// once the bar is full) and, on every fourth level from 12 on, the
// free-experience button that fills the bar at a tap.
//
// Children by convention (a template may point elsewhere with the fields of
// the same names): "TopBG/TopPanelInfo/GoldInfo/Text", ".../DiamondInfo/Text",
// ".../ProfitInfo/Text", "TopBG/LevelInfo/Text", "TopBG/ExpBar/Fill",
// "TopBG/ExpBar/Text", "TopBG/UpBtn" (children "Text", "Image",
// "saoguang_01"), "TopBG/AdsUpBtn" (children "Text", "Image"), "TopBG/SetBtn".

#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/Routine.h"
#include "engine/tween/Tween.h"

namespace eng::ui {
class Button;
class Image;
class Text;
} // namespace eng::ui

class TopPanelUI : public eng::Component {
public:
    ~TopPanelUI() override;
    void Deserialize(eng::FieldReader& fields) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Diamonds and profit, again every second on the game's scheduler.
    void LoopUpdateTopTextInfo();
    void setUpbtnInteractable(bool b);
    void updateSubscription();
    // One step of the 0.1-second refresh of gold, bar and buttons.
    void updateGold();
    void barTween();

    // The two buttons' actions (what their clicks run).
    void onLevelUpClick();
    void onFreeExpClick();

    // The level-up reward in seconds of income for reaching newLevel.
    static int levelUpAwardSeconds(int newLevel);
    // "$" and the gold with up to three decimals of its unit.
    static std::string goldText();

    bool upButtonUsable() const;
    bool upButtonShown() const;
    bool freeExpShown() const;
    bool shineShown() const;

    eng::ObjectRef<eng::ui::Text> goldTxt; // not used
    eng::ObjectRef<eng::ui::Text> goldUnitTxt;
    eng::ObjectRef<eng::ui::Button> upBtn;
    eng::ObjectRef<eng::ui::Button> adsUpBtn;
    eng::ObjectRef<eng::ui::Button> setBtn;
    eng::ObjectRef<eng::ui::Text> lvTxt;
    eng::ObjectRef<eng::ui::Image> bar;
    // Experience gathered of the level's need, as the bar's label.
    eng::ObjectRef<eng::ui::Text> expTxt;
    float canAdsBarCount = 0.35f;
    bool adsUping = false;
    eng::ObjectRef<eng::ui::Text> DiamondText;
    eng::ObjectRef<eng::ui::Text> ProfitText;

    static constexpr const char* kTextLoopKey = "LoopUpdateTopTextInfo";

private:
    eng::Routine goldLoop();
    eng::Routine fillLoop();
    eng::GameObject* upChild(const char* name) const;
    void refreshExpText();

    void showShine(bool on);

    eng::RoutineId m_fill{};
    eng::TweenHandle m_pulse;
};
