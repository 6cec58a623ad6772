#pragma once
// One row of the shop: a catalogue item with its picture, its description
// and its price button (diamonds, or a rewarded video for the two free
// items). The row asks the shop's rules what a press does and turns the
// outcome into the tip, the award dialog or a fly animation.
//
// Template Prefabs/UI/ShopItem: Icon1, Icon2, DescriptText, Button (with
// CostIcon and Text); fields "originColor" and "adsColor" tint the button of
// diamond items and of video items.

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "game/base/BigInteger.h"
#include "game/core/ShopRules.h"
#include "game/save/Config.h"

#include <cstdint>
#include <string>

namespace eng::ui {
class Button;
class Image;
class Text;
} // namespace eng::ui

class UIShopPanel;

enum class ShopItemType : std::int32_t { Bonus = 0, Diamond = 1, Boost = 2 };

class ShopItem : public eng::Component {
public:
    // A cool-down as the shop shows it: hours (days included), minutes and
    // seconds, no leading zeros ("1:2:5").
    static std::string countdownText(int seconds);
    // Up to seven significant digits, no trailing zeros ("5", "0.5", "1e+07").
    static std::string generalFormat(double value);

    void Deserialize(eng::FieldReader& fields) override;
    void Awake() override;
    void Update() override;

    void InitItemInfo(const ShopBonusAndBoostAndDiamondInfo& Info, int languageID);
    void UpdateItemText(const ShopBonusAndBoostAndDiamondInfo& Info, int languageID);
    void OnCostButtonClick();
    // Clickable with its normal look only while the cool-down is over and a
    // video is ready; inert and greyed otherwise.
    void UpdateADSButtonState(bool hasVedio);
    void PlayMoenyAniamtion();
    void PlayDiamondAniamtion();
    void PlayProfitAniamtion();

    // Paid with a rewarded video (the free gift box, the free diamonds).
    bool isVideoItem() const { return itemInfo.CostType == "ADS"; }
    ShopTab tab() const { return static_cast<ShopTab>(shoptype); }
    // What the price button says now.
    std::string priceCaption() const;

    ShopItemType shoptype = ShopItemType::Bonus;
    int ItemID = 0;
    ShopBonusAndBoostAndDiamondInfo itemInfo;
    eng::ui::Button* costButton = nullptr;
    eng::ui::Image* costIcon = nullptr;
    eng::ui::Text* costText = nullptr;
    eng::ui::Image* icon1 = nullptr;
    eng::ui::Image* icon2 = nullptr;
    eng::ui::Text* descriptText = nullptr;
    std::string adsStr;
    eng::Color originColor{1.0f, 1.0f, 1.0f, 1.0f};
    eng::Color adsColor{1.0f, 1.0f, 1.0f, 1.0f};
    BigInteger goldNum;
    UIShopPanel* panel = nullptr;

private:
    void bind();
    void apply(const ShopOutcome& outcome);
    void fly(int which);
    int coolDownLeft() const;
    bool m_bound = false;
};
