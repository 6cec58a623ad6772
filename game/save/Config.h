#pragma once
// Tuning constants and the static state that several subsystems share
// (diamonds, shop profit, dashboard, tutorial flag, preference values).

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The dashboard's running multiplier; all zero when no dashboard runs.
struct UiDashboardInfo {
    std::int64_t duration = 0; // seconds left
    std::int32_t mlevel = 0;   // boosts taken since it was last empty
    float multiple = 0.0f;     // price multiplier, 0 = none
};

// One item of the shop's catalogue; its position in its list is its item id.
struct ShopBonusAndBoostAndDiamondInfo {
    std::string CostType;    // "ADS" or "Diamond"
    double Cost = 0.0;       // diamonds; the whole part is taken
    std::string AcquireType; // Boost items: "Skip" or "Profit"
    double AcquireDiamondCount = 0.0;
    double AcquireSkipSpanTime = 0.0; // seconds of line income
    double AcqureProfitNum = 0.0;     // profit fraction, 0.05 = 5 %
    std::string Icon1;
    std::string Icon2;
    std::string CostIcon;
    std::int32_t TimeCD = 0; // seconds of cool-down after use (free items)
};

// One prize of the shop's gift boxes, with its weight in each kind of box.
struct ShopBonusWeight {
    std::string Type; // "Pest", "Skip" or "Boost"
    std::int32_t Weight1 = 0;
    std::int32_t Weight2 = 0;
    std::int32_t Weight3 = 0;
    double AcquireCount = 0.0; // seconds away ("Pest", "Skip"), profit fraction ("Boost")
};

// What the last gift box gave, for the award tip.
struct ShopGiftAwardInfo {
    std::array<std::int32_t, 3> pestObj{-1, -1, -1}; // pest per fragment draw, -1 none
    std::array<std::int32_t, 3> awardPestCount{0, 0, 0};
    float awardMoneyCount = 0.0f;  // days of income
    float awardProfitCount = 0.0f; // profit fraction
};

class Config {
public:
    static constexpr int consumeItemCreateIce = 6;
    static constexpr int upLvAwardTime = 30;
    static constexpr float virusAccelerate_SpeedScale = 8.0f;
    static constexpr int virusAccelerate_time = 60;
    static constexpr float productivityAccelerate_speedScale = 620.0f;
    static constexpr int productivityAccelerate_time = 30;
    static constexpr int mysteriousGift_priceScale = 6;
    static constexpr int mysteriousGift_time = 60;
    static constexpr float superAccelerate_productScale = 650.0f;
    static constexpr float superAccelerate_speedScale = 8.0f;
    static constexpr int superAccelerate_time = 40;
    static constexpr int supperAccelerate_PriceScale = 3;
    static constexpr float beltSpeed = 7.0f;
    static constexpr float gearSpeed = 7.0f;
    static constexpr float createIceSpeed = 2.0f;
    static constexpr float bottomMoveSpeed = 10.0f;
    static constexpr int mysteriousStatue_awardTime = 1000;
    static constexpr int bottomAds_priceScale = 2;
    static constexpr int offlineEarnSecond = 60;
    static constexpr int startEvaluateTime = 120;
    static constexpr float slowDownSpeedTime = 1.82f;
    static constexpr float aniAddSpeed = 3.0f;
    static constexpr int maxNumItem = 20;
    static constexpr int supperCreamPriceScale = 6;

    // Shared state, owned by the subsystems named beside each.
    static inline bool isInGuide = true;                                    // tutorial
    static inline bool isInShopPanel = false;                               // shop screen
    static inline UiDashboardInfo dashboardInfo;                            // dashboard
    static inline std::vector<UiDashboardInfo> dashboardJSONDataList;       // dashboard steps
    static inline std::vector<ShopBonusAndBoostAndDiamondInfo> BonusInfo;   // shop catalogue
    static inline std::vector<ShopBonusAndBoostAndDiamondInfo> DiamondInfo; // shop catalogue
    static inline std::vector<ShopBonusAndBoostAndDiamondInfo> BoostInfo;   // shop catalogue
    static inline std::vector<ShopBonusWeight> BonusWeightInfo;             // shop prizes
    static inline ShopGiftAwardInfo shopGiftAwardList;                      // last gift box

    // Preference records.
    static inline std::int32_t CurrentDiamond = 0;
    static inline float CurrentProfit = 0.0f;
    static inline std::map<std::string, std::int32_t> _AllBuff;
    static inline bool isBuyNewplayerGift = false;
    static inline bool isBuyBoostProfit1 = false;
    static inline bool isBuyBoostProfit2 = false;
    static inline bool isBuyBoostProfit3 = false;
    static inline bool isNewPlayer = true;
    static inline bool isFirstShowDashboard = true;
    static inline bool isFirstShowPest = true;
    static inline std::int32_t guideIndex = 0;
    static inline std::string currentDayStr;
    static inline std::int32_t subscribedCount = 0; // daily VIP boosts left

    // Back to the values of a fresh process (tests, and a new game in one run).
    static void resetSharedState();
};
