#pragma once
// The event tip dialog. An information tip explains an event with one "Sure"
// button; the award tip (the statue) shows an amount of gold and pays it
// twice over with its VIP button. The window count and the factory's touch
// block come from the BaseUI on the same object.
//
// Template (paths from its root): tip (the animated panel) holding titleTxt,
// msgTxt, earnTxt, icon, sureButton/Text and sureButtonVIP/Text,
// sureButtonVIP/earnbg/earnTxt. The parts that carry a TipObject go back to
// their laid-out place, visible, whenever a tip opens.

#include "engine/scene/Routine.h"
#include "game/base/BigInteger.h"
#include "game/core/Rewards.h"
#include "game/ui/EventPanels.h"

#include <string>

namespace eng {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
} // namespace ui
} // namespace eng

class CommonTipUI : public EventTipDialog {
public:
    // What callBack hears.
    static constexpr int kSure = 0;
    static constexpr int kCollectedVip = 5;
    static constexpr int kVipTimes = rewards::kStatueVipTimes;
    static constexpr float kCloseSeconds = 0.1f;

    void Awake() override;

    void openTip(TipType tipType, CommonWorkFlow::Callback<int> callBack, int tipInt,
                 const std::string& tipStr) override;
    // Message, icon and amount of the open tip; openTip computes the amount
    // from tipInt, a preview passes its own.
    void fillTip(int msgId, const std::string& iconName, const BigInteger& base);
    void onSureClick();
    void onVipClick();
    // A tip is on screen and no button has closed it yet.
    bool havaTip() const;

    TipType curTipType = TipType::virusAccelerate;
    CommonWorkFlow::Callback<int> callBack;
    int tipInt = 0;
    BigInteger goldNum;
    bool onlyTip = false;

private:
    void bind();
    void resetTipObjects();
    void oneButtonLayout();
    void playOpening();
    void close();
    eng::Routine closeLater();
    bool m_bound = false;
    bool m_open = false;
    eng::RoutineId m_closing = 0;
    float m_panelScale = 1.0f;
    eng::GameObject* m_tip = nullptr;
    eng::ui::Text* m_title = nullptr;
    eng::ui::Text* m_msg = nullptr;
    eng::ui::Text* m_earn = nullptr;
    eng::ui::Image* m_icon = nullptr;
    eng::ui::Button* m_sure = nullptr;
    eng::ui::Text* m_sureText = nullptr;
    eng::ui::Button* m_vip = nullptr;
    eng::ui::Text* m_vipText = nullptr;
    eng::ui::Text* m_vipEarn = nullptr;
};
