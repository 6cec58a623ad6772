#pragma once
// What the shop's items do to the game: gift boxes and their three draws,
// purchases with diamonds, and the two free items paid with a rewarded video.
// The shop screen owns the buttons, the video, the fly animations and the
// tips; it asks these rules and turns the outcome into UI. Nothing here
// touches a window, so every rule runs in a plain test.
//
// Items are named by tab and position in the catalogue (Config::BonusInfo,
// DiamondInfo, BoostInfo): Bonus 0 free box, 1 normal box, 2 magic box;
// Diamond 0 free diamonds; Boost 0 and 1 time skips, 2..4 profit boosts 1..3.

#include "game/base/BigInteger.h"

#include <functional>
#include <optional>
#include <string>

class GameMgr;
struct ShopBonusAndBoostAndDiamondInfo;

enum class ShopTab { Bonus, Diamond, Boost };

// The result of one press or one finished video.
struct ShopOutcome {
    enum class Kind {
        Ignored,         // no such item, a boost already bought, a video playing,
                         // or a free item still cooling down: nothing changed
        NotEnough,       // too few diamonds: show the not-enough tip, nothing taken
        CoolingDown,     // free item: cool-down started, now play the video
        BoxOpened,       // Config::shopGiftAwardList holds the summary for the award tip
        GoldGranted,     // `gold` was added (time skip): money fly animation
        ProfitGranted,   // `profit` was added to CurrentProfit: profit fly animation;
                         // a bought boost leaves the shop (isBoostOffered is false)
        DiamondsGranted, // `diamonds` were added: diamond fly animation
    };
    Kind kind = Kind::Ignored;
    BigInteger gold;
    float profit = 0.0f;
    int diamonds = 0;
};

class ShopRules {
public:
    // Design events go to report (name, optional value); the screen passes
    // the platform's reporter. Without one they go to the analytics port,
    // which carries no value.
    using Report = std::function<void(const std::string& name, std::optional<int> value)>;

    explicit ShopRules(GameMgr& game, Report report = {});

    // The catalogue record of an item, or nullptr when the catalogue has none
    // (a refused catalogue leaves the shop empty).
    static const ShopBonusAndBoostAndDiamondInfo* item(ShopTab tab, int itemId);
    // A profit boost (Boost 2..4) not yet bought; time skips are always on offer.
    static bool isBoostOffered(int itemId);
    // The free item of the tab (Bonus or Diamond) has no cool-down left.
    static bool isFreeReady(ShopTab tab);

    // Opens gift box k (0, 1, 2: its weight column) without any price: three
    // draws, each applied at once, summed into Config::shopGiftAwardList.
    void openGiftBox(int k);

    // A press on a diamond-priced item (Bonus 1, 2; Boost 0..4): reports
    // "_Click", refuses when Cost exceeds the diamonds, otherwise takes the
    // whole part of Cost, reports "_Buy" and applies the item.
    ShopOutcome buyWithDiamonds(ShopTab tab, int itemId);

    // A press on a free item (Bonus 0, Diamond 0) while a video is ready:
    // reports "_Click" and starts the cool-down at once, so a video that never
    // finishes still costs the wait. CoolingDown means: play the video now.
    ShopOutcome startFreeClaim(ShopTab tab);
    // The video of startFreeClaim finished: reports "_Ads" (2) and grants the
    // box (BoxOpened) or the diamonds (DiamondsGranted).
    ShopOutcome finishFreeClaim(ShopTab tab);

private:
    void report(const std::string& name, std::optional<int> value = std::nullopt) const;

    GameMgr& m_game;
    Report m_report;
    bool m_claimPending[2] = {false, false};
};
