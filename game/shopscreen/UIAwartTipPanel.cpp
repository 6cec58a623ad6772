/*
 * Shows what a gift box gave by filling up to three slots from Config::shopGiftAwardList, which
 * must hold the award before OnShow is called. OnShow restarts the opening animation, empties the
 * slots, adds the pest rows, then money and profit, and centres the rows in use. All rows go
 * through addRow, which hands out slots from the left. Shown and hidden are just two anchored
 * positions; the panel object itself stays active.
 */
#include "game/shopscreen/UIAwartTipPanel.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/framework/BaseUI.h"
#include "game/save/Config.h"
#include "game/shopscreen/ShopItem.h"
#include "game/shopscreen/ShopSprites.h"
#include "game/ui/DialogParts.h"
#include "game/ui/GameUIMgr.h"

namespace {

constexpr int kTitle = 144;
constexpr int kCollect = 8;
// The names do not bind a slot to a kind of award: addRow fills them in this order, so an award of
// money alone lands in PestInfo.
constexpr std::array<const char*, 3> kSlots{"Panel/Content/PestInfo", "Panel/Content/MoneyInfo",
                                            "Panel/Content/ProfitInfo"};

// The main screen's pictures; a screen shown without it (the preview) uses
// the pest atlas's own names.
std::string pestPicture(int id) {
    if (const GameUIMgr* main = dialog_parts::mainScreen()) {
        // An id outside the list gives an empty name, which makes addRow leave the slot's icon as
        // it is.
        if (id >= 0 && id < static_cast<int>(main->pestSprites.size()))
            return main->pestSprites[static_cast<std::size_t>(id)];
        return {};
    }
    // The picture names count from one, so id 0 is "Pest/quality_1".
    return "Pest/quality_" + std::to_string(id + 1);
}

std::string boostPicture() {
    const GameUIMgr* main = dialog_parts::mainScreen();
    return main ? main->boostSprite : std::string("UITextureGroups/icon_profit");
}

} // namespace

std::string UIAwartTipPanel::moneyPictureName(float days) {
    return days == 1.0f ? "Shop_Item4" : "Shop_Item5";
}

std::string UIAwartTipPanel::moneyPicture(float days) {
    const std::string ref = ShopSprites::find(moneyPictureName(days));
    return ref.empty() ? std::string("UITextureGroups/icon_gold") : ref;
}

void UIAwartTipPanel::Awake() {
    bind();
}

// OnShow may come before Awake, so both call this; the flag keeps the lookups and the button's
// listener to a single run.
void UIAwartTipPanel::bind() {
    if (m_bound) return;
    m_bound = true;
    using dialog_parts::find;
    eng::GameObject& root = gameObject();
    m_panel = dialog_parts::findObject(root, "Panel");
    titleText = find<eng::ui::Text>(root, "Panel/TitleText");
    sureButton = find<eng::ui::Button>(root, "Panel/SureButton");
    for (std::size_t i = 0; i < kSlots.size(); ++i) {
        itemInfo[i] = dialog_parts::findObject(root, kSlots[i]);
        if (!itemInfo[i]) continue;
        ItemIcon[i] = find<eng::ui::Image>(*itemInfo[i], "Icon");
        itemText[i] = find<eng::ui::Text>(*itemInfo[i], "Text");
    }
    if (sureButton) sureButton->onClick.addListener([this] { onSure(); });
}

void UIAwartTipPanel::place(eng::Vec2 p) {
    if (auto* rt = GetComponent<eng::ui::RectTransform>()) rt->setAnchoredPosition(p);
}

// Exact equality works because place() writes the same constant. A panel moved anywhere else, or
// one without a RectTransform, counts as hidden.
bool UIAwartTipPanel::isShown() const {
    const auto* rt = GetComponent<eng::ui::RectTransform>();
    return rt && rt->anchoredPosition() == kShownPos;
}

// Rows are centred around x = 0: with two rows the first stands at (0 - 0.5) * 270 = -135 and the
// second at 135; three stand at -270, 0 and 270.
void UIAwartTipPanel::OnShow() {
    bind();
    // A run still going must end before a new one starts on the same transform, or both would
    // drive the panel.
    if (awardTipAnimation) awardTipAnimation.kill(true);
    if (m_panel) awardTipAnimation = CommonWorkFlow::BaseUI::playAtion(m_panel->transform());
    dialog_parts::setTableText(titleText, kTitle);
    if (sureButton)
        dialog_parts::setTableText(
            dialog_parts::find<eng::ui::Text>(sureButton->gameObject(), "Text"), kCollect);
    place(kShownPos);
    // The slots of the former award are hidden and the count reset before any row is added;
    // otherwise addRow would carry on behind the old rows and soon run out of slots.
    for (eng::GameObject* slot : itemInfo)
        dialog_parts::show(slot, false);
    rowSprites = {};
    itemCount = 0;

    fillPests();
    const ShopGiftAwardInfo& award = Config::shopGiftAwardList;
    // Zero means the award holds no money. An amount of 0.5 reads "0.5day".
    if (award.awardMoneyCount != 0.0f) {
        addRow(moneyPicture(award.awardMoneyCount),
               ShopItem::generalFormat(award.awardMoneyCount) + "day");
    }
    // The profit is stored as a fraction: 0.25 * 100 reads "+25%".
    if (award.awardProfitCount != 0.0f)
        addRow(boostPicture(),
               "+" + ShopItem::generalFormat(award.awardProfitCount * 100.0f) + "%");

    // The rows stand side by side, centred whatever their number.
    for (int i = 0; i < itemCount; ++i)
        if (auto* rt =
                itemInfo[static_cast<std::size_t>(i)]
                    ? itemInfo[static_cast<std::size_t>(i)]->GetComponent<eng::ui::RectTransform>()
                    : nullptr)
            rt->setAnchoredPosition(
                {(static_cast<float>(i) - static_cast<float>(itemCount - 1) / 2) * kSlotSpacing,
                 0.0f});
}

// Groups the award slots by pest, -1 being an empty slot. Pests {2, 2, 5} with counts {3, 4, 1}
// make 2 the repeated pest, put slots 0 and 1 into pestSimilarObj with a sum of 7 and slot 2 into
// pestDifferentObj, which gives the rows "X7" and "X1".
void UIAwartTipPanel::fillPests() {
    const ShopGiftAwardInfo& award = Config::shopGiftAwardList;
    pestSimilarObj.clear();
    pestDifferentObj.clear();
    pestCount1 = 0;
    // The pest that occupies two or three slots, if any.
    int repeated = -1;
    // Three slots can hold one repeated pest at most, so the search stops at the first pair.
    for (std::size_t a = 0; a < award.pestObj.size() && repeated < 0; ++a)
        for (std::size_t b = a + 1; b < award.pestObj.size(); ++b)
            if (award.pestObj[a] != -1 && award.pestObj[a] == award.pestObj[b]) {
                repeated = award.pestObj[a];
                break;
            }
    for (std::size_t i = 0; i < award.pestObj.size(); ++i) {
        if (award.pestObj[i] == -1) continue;
        if (award.pestObj[i] == repeated) {
            pestSimilarObj.push_back(static_cast<int>(i));
            pestCount1 += award.awardPestCount[i];
        } else {
            pestDifferentObj.push_back(static_cast<int>(i));
        }
    }
    if (repeated >= 0) addRow(pestPicture(repeated), "X" + std::to_string(pestCount1));
    for (int i : pestDifferentObj)
        addRow(pestPicture(award.pestObj[static_cast<std::size_t>(i)]),
               "X" + std::to_string(award.awardPestCount[static_cast<std::size_t>(i)]));
}

void UIAwartTipPanel::addRow(const std::string& sprite, const std::string& text) {
    // A row beyond the last slot is dropped: three different pests leave no room for money or
    // profit.
    if (itemCount >= static_cast<int>(itemInfo.size())) return;
    const auto i = static_cast<std::size_t>(itemCount++);
    dialog_parts::show(itemInfo[i], true);
    rowSprites[i] = sprite;
    if (ItemIcon[i] && !sprite.empty()) ItemIcon[i]->setSprite(sprite);
    dialog_parts::setText(itemText[i], text);
}

void UIAwartTipPanel::onSure() {
    // A press during the opening animation is ignored, so the tip cannot be dismissed before it
    // has fully appeared.
    if (awardTipAnimation && awardTipAnimation.isPlaying()) return;
    if (GameUIMgr* main = dialog_parts::mainScreen())
        if (ShopPanel* shop = main->uiShopPanel.get()) shop->UpdateTopPanelInfo();
    place(kHiddenPos);
}
