#pragma once
// The dashboard panel: the price-boost gauge. Each boost, for a rewarded
// video or for diamonds, climbs one level of the dashboard table (its time is
// added, its multiplier taken) and moves the needle one step to the right.
// The countdown itself is the main screen's (GameUIMgr::LoopDashboardTime).
//
// Template (paths from its root):
//   TopPanel/MoneyInfo/Text, TopPanel/DiamondInfo/Text, TopPanel/ProfitInfo/Text
//   Panel/Title, Panel/Descript, Panel/ContentText, Panel/TimeText
//   Panel/NeedleParent (turned) with Needle (its Animator plays "Needle")
//   Panel/Button (video; com/Text, com/Image), Panel/DiamondButton, Panel/CloseButton

#include "engine/tween/Tween.h"
#include "game/ui/EventPanels.h"

#include <array>
#include <string>

namespace eng {
class Animator;
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
} // namespace ui
} // namespace eng

class Dashboard : public DashboardPanel {
public:
    static constexpr std::array<float, 5> angleArrays{78.0f, 42.5f, 0.0f, -42.5f, -78.0f};
    static constexpr int costCount = 5;
    static constexpr float kTurnSeconds = 0.5f;
    static constexpr const char* kReadOutKey = "LoopUpdateTopPanelInfo";
    static constexpr const char* kVideoLoopKey = "loopCheckDashboardADSButton";
    static constexpr const char* kNeedleState = "Needle";

    // The needle's angle for a level; the fifth position holds every level above.
    static float needleAngle(int mlevel);
    // " x" and the multiplier as the panel shows it ("2", "2.5").
    static std::string multipleText(float multiple);

    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    void InitNeedleState() override;
    void onVideoClick();
    void onDiamondClick();
    void onClose();
    // One check of the video button (the panel runs it every half logic second).
    void loopCheckDashboardADSButton();

    eng::ui::Text* moneyText = nullptr;
    eng::ui::Text* diamondText = nullptr;
    eng::ui::Text* profitText = nullptr;
    eng::ui::Text* _lebel = nullptr;
    eng::ui::Text* _btContent = nullptr;
    eng::ui::Text* contentText = nullptr;
    eng::ui::Text* profitTimeText = nullptr;
    eng::GameObject* needleImage = nullptr;
    eng::Animator* _needleAnimation = nullptr;
    eng::ui::Button* ADSPlayButton = nullptr;
    eng::ui::Text* adsButtonText = nullptr;
    eng::ui::Image* adsImage = nullptr;
    eng::ui::Image* adsButtonImage = nullptr;
    eng::ui::Button* diamondButton = nullptr;
    eng::ui::Button* closeButton = nullptr;
    std::string loadstr;

private:
    void bind();
    void setVideoButton(bool clickable);
    void afterBoost();
    void playNeedle();
    void turnNeedle(float angle);
    std::string contentFor(float multiple) const;
    bool m_bound = false;
    bool m_wasRunning = false;
    eng::Tween m_turn;
};
