#pragma once
// What a gift box gave: up to three rows (pests, days of income, profit)
// filled from Config::shopGiftAwardList, left to right from the first slot.
// Two or three draws of the same pest make one row with their sum.
//
// Template Prefabs/UI/awardTipPanel: Panel/TitleText, Panel/SureButton and
// the slots Panel/Content/{PestInfo,MoneyInfo,ProfitInfo}, each with "Icon"
// and "Text".

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "game/ui/PestShopPanels.h"

#include <array>
#include <string>
#include <vector>

namespace eng {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
} // namespace ui
} // namespace eng

class UIAwartTipPanel : public AwardTipPanel {
public:
    static constexpr eng::Vec2 kShownPos{0.0f, 0.0f};
    static constexpr eng::Vec2 kHiddenPos{5000.0f, 5000.0f};
    static constexpr float kSlotSpacing = 270.0f;

    // The money row's picture: one day of income exactly, or any other amount.
    static std::string moneyPictureName(float days);
    // Its sprite from the shop's set (the coin of the UI kit while the set
    // lacks it).
    static std::string moneyPicture(float days);

    void Awake() override;
    void OnShow() override;
    void onSure();
    bool isShown() const;

    eng::ui::Text* titleText = nullptr;
    eng::ui::Button* sureButton = nullptr;
    std::array<eng::GameObject*, 3> itemInfo{};
    std::array<eng::ui::Image*, 3> ItemIcon{};
    std::array<eng::ui::Text*, 3> itemText{};
    std::array<std::string, 3> rowSprites; // what each filled row shows
    int itemCount = 0;
    eng::Sequence awardTipAnimation;
    std::vector<int> pestSimilarObj;   // award slots holding the repeated pest
    std::vector<int> pestDifferentObj; // award slots holding another pest
    int pestCount1 = 0;                // fragments of the repeated pest

private:
    void bind();
    void place(eng::Vec2 p);
    void addRow(const std::string& sprite, const std::string& text);
    void fillPests();
    bool m_bound = false;
    eng::GameObject* m_panel = nullptr;
};
