#pragma once
// The shop screen: the catalogue on three tabs (gift boxes, diamonds,
// boosts), one row per record, with its own money, diamond and profit
// read-outs. Built once when it is created, then only moved into view by the
// event bar's shop button and out of it by its close button.
//
// Template Prefabs/UI/shopPanel (paths from its root):
//   TopPanel/{MoneyInfo,DiamondInfo,ProfitInfo}/Text and .../Image (1)
//   ShopInfo/TitleText, ShopInfo/CloseButton
//   ShopInfo/ToggleInfo/{Bonus,Diamond,Boost} (Toggle, caption "Text")
//   ShopInfo/ContentView/{Bonus,Diamond,Boost}Scroll/Viewport/{...}Content

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "game/core/ShopRules.h"
#include "game/ui/PestShopPanels.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {
class GameObject;
namespace ui {
class Button;
class RectTransform;
class ScrollRect;
class Text;
class Toggle;
} // namespace ui
} // namespace eng

class ShopItem;
enum class ShopItemType : std::int32_t;

class UIShopPanel : public ShopPanel {
public:
    static constexpr const char* kReadOutKey = "LoopUpdateTopPanelInfo";
    static constexpr const char* kVideoLoopKey = "LoopADS";
    static constexpr const char* kRowTemplate = "Prefabs/UI/ShopItem";
    static constexpr eng::Vec2 kShownPos{0.0f, 0.0f};
    static constexpr eng::Vec2 kHiddenPos{5000.0f, 5000.0f};

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnShow() override;
    void UpdateTopPanelInfo() override;
    eng::Vec2 ReturnTopPanelVec(const std::string& str) override;
    void PlayerTopIconAnimation(const std::string& str);

    // The event bar's shop button: to the centre, one more window, no
    // tutorial pointer, then OnShow.
    void openFromBar();
    void close();
    // (Re)builds every row from the catalogue.
    void InitShopItemInfo();
    void layoutRows();
    void UpdateText(const std::string& language = {});
    void showTab(ShopItemType tab);
    // One step of the video-button loop.
    void LoopADS();
    bool isShown() const;

    // The rules of the items, made on first use; nullptr without a game state.
    ShopRules* rules();
    // The award tip of the main screen for the box just opened.
    void showAward();
    // A shop press is ignored while a video plays (the platform knows; a
    // video closed without its reward never calls back, so the shop keeps
    // no flag of its own that could stay stuck).
    static bool videoPlaying();

    eng::ui::Text* moneyText = nullptr;
    eng::ui::Text* diamondText = nullptr;
    eng::ui::Text* profitText = nullptr;
    eng::GameObject* moneyTrans = nullptr;
    eng::GameObject* diamondTrans = nullptr;
    eng::GameObject* profitTrans = nullptr;
    eng::ui::Toggle* BonusToggle = nullptr;
    eng::ui::Toggle* DiamondToggle = nullptr;
    eng::ui::Toggle* BoostToggle = nullptr;
    eng::ui::Text* toggleText1 = nullptr;
    eng::ui::Text* toggleText2 = nullptr;
    eng::ui::Text* toggleText3 = nullptr;
    eng::ui::ScrollRect* bonusScroll = nullptr;
    eng::ui::ScrollRect* diamondScroll = nullptr;
    eng::ui::ScrollRect* boostScroll = nullptr;
    eng::ui::RectTransform* bonusContent = nullptr;
    eng::ui::RectTransform* diamondContent = nullptr;
    eng::ui::RectTransform* boostContent = nullptr;
    eng::ui::Button* closeButton = nullptr;
    eng::ui::Text* titleText = nullptr;
    std::string shopItemPrefab = kRowTemplate;
    std::vector<ShopItem*> BonusItemList;
    std::vector<ShopItem*> DiamondItemList;
    std::vector<ShopItem*> BoostItemList;

private:
    void bind();
    void place(eng::Vec2 p);
    void stopLoops();
    void refreshRows();
    std::vector<ShopItem*>& rowsOf(ShopItemType tab);
    eng::ui::ScrollRect* scrollOf(ShopItemType tab) const;
    bool m_bound = false;
    std::unique_ptr<ShopRules> m_rules;
    eng::Sequence m_iconPunch[3];
};
