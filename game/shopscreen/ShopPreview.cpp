/*
 * Puts sample values into the shared Config tables and drives whichever of the shop panel and the
 * award tip sits on the same object. For the shop, the catalogue, the cool-down and the video
 * source must be in place before the rows are built and refreshed, because the panel reads them
 * while doing so. For the tip, the award must be stored before OnShow. OnDestroy clears the video
 * source again.
 */
#include "game/shopscreen/ShopPreview.h"

#include "engine/core/FieldReader.h"
#include "engine/ui/Toggle.h"
#include "game/save/Config.h"
#include "game/shopscreen/ShopItem.h"
#include "game/shopscreen/UIAwartTipPanel.h"
#include "game/shopscreen/UIShopPanel.h"
#include "game/ui/LoadingADSPanel.h"

namespace {

// The cost icon is derived from the cost type, so a sample row cannot show one and charge the
// other.
ShopBonusAndBoostAndDiamondInfo record(const char* costType, double cost, const char* icon1,
                                       const char* icon2) {
    ShopBonusAndBoostAndDiamondInfo r;
    r.CostType = costType;
    r.Cost = cost;
    r.Icon1 = icon1;
    r.Icon2 = icon2;
    r.CostIcon = r.CostType == "ADS" ? "ADS" : "Shop_Icon1";
    return r;
}

// Prices long enough to show how a row copes with them.
void sampleCatalogue() {
    Config::BonusInfo = {record("ADS", 0, "Shop_Item0", "Shop_Item11"),
                         record("Diamond", 120, "Shop_Item1", "Shop_Item11"),
                         record("Diamond", 99999, "Shop_Item2", "Shop_Item11")};
    auto diamonds = record("ADS", 0, "Shop_Item3", "Shop_Icon1");
    // Seven digits are the most that generalFormat prints before it turns to an exponent.
    diamonds.AcquireDiamondCount = 1234567;
    Config::DiamondInfo = {diamonds};
    Config::BoostInfo = {record("Diamond", 30, "Shop_Item6", "Shop_Item4"),
                         record("Diamond", 80, "Shop_Item7", "Shop_Item5"),
                         record("Diamond", 200, "Shop_Item8", "Shop_Item12"),
                         record("Diamond", 500, "Shop_Item9", "Shop_Item12"),
                         record("Diamond", 12345.5, "Shop_Item10", "Shop_Item12")};
}

// The casts cut off any fraction, so 2.9 becomes 2. Callers pass the field's present value as
// fallback, so a missing key changes nothing.
std::array<int, 3> readTriple(eng::FieldReader& f, const char* key, std::array<int, 3> fallback) {
    eng::Vec3 v;
    if (!f.read(key, v)) return fallback;
    return {static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.z)};
}

} // namespace

void ShopPreview::Deserialize(eng::FieldReader& f) {
    f.read("tab", tab);
    f.read("bonusCooldown", bonusCooldown);
    f.read("videoReady", videoReady);
    pestObj = readTriple(f, "pestObj", pestObj);
    awardPestCount = readTriple(f, "awardPestCount", awardPestCount);
    f.read("awardMoneyCount", awardMoneyCount);
    f.read("awardProfitCount", awardProfitCount);
}

void ShopPreview::Start() {
    if (auto* shop = GetComponent<UIShopPanel>()) {
        sampleCatalogue();
        Config::_AllBuff["Bonus"] = bonusCooldown;
        RewardedVideo::previewWith(videoReady);
        // The panel's Awake may have built rows already; this destroys them and builds new ones
        // from the samples.
        shop->InitShopItemInfo();
        shop->UpdateText();
        shop->LoopADS();
        const std::array<eng::ui::Toggle*, 3> toggles{shop->BonusToggle, shop->DiamondToggle,
                                                      shop->BoostToggle};
        if (tab >= 0 && tab < 3 && toggles[static_cast<std::size_t>(tab)])
            toggles[static_cast<std::size_t>(tab)]->setIsOn(true);
        // Called directly too, so the tab comes forward even without a toggle. A tab of 5 sets no
        // toggle and ends at scrollOf's last return, the boost scroll.
        shop->showTab(static_cast<ShopItemType>(tab));
    }
    if (auto* tip = GetComponent<UIAwartTipPanel>()) {
        Config::shopGiftAwardList = {pestObj, awardPestCount, awardMoneyCount, awardProfitCount};
        tip->OnShow();
        // Jumps to the end of the opening animation, so the tip stands in its final state at once.
        if (tip->awardTipAnimation) tip->awardTipAnimation.complete();
    }
}

void ShopPreview::OnDestroy() {
    RewardedVideo::setSource(nullptr);
}
