/*
 * Puts the static state shared through Config back to its starting values. Each member is assigned
 * by hand, so one added later needs a line here or its value survives the reset.
 */
#include "game/save/Config.h"

void Config::resetSharedState() {
    isInGuide = true;
    isInShopPanel = false;
    dashboardInfo = {};
    dashboardJSONDataList.clear();
    BonusInfo.clear();
    DiamondInfo.clear();
    BoostInfo.clear();
    BonusWeightInfo.clear();
    shopGiftAwardList = {};
    CurrentDiamond = 0;
    CurrentProfit = 0.0f;
    _AllBuff = {{"Bonus", 0}, {"Diamond", 0}};
    isBuyNewplayerGift = false;
    isBuyBoostProfit1 = isBuyBoostProfit2 = isBuyBoostProfit3 = false;
    isNewPlayer = true;
    isFirstShowDashboard = true;
    isFirstShowPest = true;
    guideIndex = 0;
    currentDayStr.clear();
    subscribedCount = 0;
}
