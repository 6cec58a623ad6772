// The shop screen on the real main screen: opened from the event bar, its
// rows, the free items' captions and buttons, presses while a video plays,
// bought boosts, and the award tip of a gift box.

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/base/Ports.h"
#include "game/data/Localization.h"
#include "game/save/ArchiveMgr.h"
#include "game/save/Config.h"
#include "game/shopscreen/ShopItem.h"
#include "game/shopscreen/UIAwartTipPanel.h"
#include "game/shopscreen/UIShopPanel.h"
#include "game/ui/NoEnoughTip.h"
#include "tests/events/EventSceneFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

ShopBonusAndBoostAndDiamondInfo item(const char* costType, double cost) {
    ShopBonusAndBoostAndDiamondInfo r;
    r.CostType = costType;
    r.Cost = cost;
    r.TimeCD = 600;
    return r;
}

ShopBonusAndBoostAndDiamondInfo boost(const char* type, double cost) {
    ShopBonusAndBoostAndDiamondInfo r = item("Diamond", cost);
    r.AcquireType = type;
    r.AcquireSkipSpanTime = 3600;
    r.AcqureProfitNum = 0.05;
    return r;
}

class PlayingAds final : public AdsPort {
public:
    bool playing = false;
    bool ADSPlaying() override { return playing; }
};

class ShopScreenTest : public events_test::EventSceneFixture {
protected:
    void openGame() {
        startBar();
        Config::BonusInfo = {item("ADS", 0), item("Diamond", 10), item("Diamond", 30)};
        Config::DiamondInfo = {item("ADS", 0)};
        Config::DiamondInfo[0].AcquireDiamondCount = 15;
        Config::BoostInfo = {boost("Skip", 5), boost("Skip", 20), boost("Profit", 40),
                             boost("Profit", 60), boost("Profit", 80)};
        // The screen was built from the catalogue the game shipped; rebuild
        // it from this one as its creation does.
        shop().InitShopItemInfo();
    }

    UIShopPanel& shop() {
        auto* s = dynamic_cast<UIShopPanel*>(GameUIMgr::getInst()->uiShopPanel.get());
        SW_ASSERT(s != nullptr, "the main screen has no shop screen");
        return *s;
    }
    UIAwartTipPanel& awardTip() {
        auto* t = dynamic_cast<UIAwartTipPanel*>(GameUIMgr::getInst()->uiAwardTipPanel.get());
        SW_ASSERT(t != nullptr, "the main screen has no award tip");
        return *t;
    }
    void openShop() { tap("ShopBtn"); }

    // Each filled row of the award tip as "picture text".
    std::vector<std::string> awardRows() {
        std::vector<std::string> out;
        UIAwartTipPanel& tip = awardTip();
        for (int i = 0; i < 3; ++i) {
            eng::GameObject* slot = tip.itemInfo[static_cast<std::size_t>(i)];
            if (!slot || !slot->activeSelf()) continue;
            out.push_back(tip.rowSprites[static_cast<std::size_t>(i)] + " " +
                          tip.itemText[static_cast<std::size_t>(i)]->text());
        }
        return out;
    }
};

TEST_F(ShopScreenTest, TheShopButtonOpensTheScreenAsOneWindowAndCloseUndoesIt) {
    openGame();
    const int windows = GameUIMgr::getInst()->openWindowCount();
    openShop();
    EXPECT_TRUE(shop().isShown());
    EXPECT_TRUE(Config::isInShopPanel);
    EXPECT_EQ(GameUIMgr::getInst()->openWindowCount(), windows + 1);
    EXPECT_TRUE(sent("ShopIcon_Click"));
    EXPECT_TRUE(sent("Shop_Appear"));
    EXPECT_TRUE(game->mLogicScheduler.IsScheduled(UIShopPanel::kReadOutKey));
    EXPECT_TRUE(game->mLogicScheduler.IsScheduled(UIShopPanel::kVideoLoopKey));

    // One row per record, named by tab, with the description of its position.
    EXPECT_EQ(shop().BonusItemList.size(), 3u);
    EXPECT_EQ(shop().DiamondItemList.size(), 1u);
    ASSERT_EQ(shop().BoostItemList.size(), 5u);
    EXPECT_EQ(shop().BoostItemList[4]->gameObject().name(), "BoostItem");
    EXPECT_EQ(shop().BoostItemList[4]->ItemID, 4);
    EXPECT_EQ(shop().BonusItemList[2]->costText->text(), "30");
    EXPECT_EQ(shop().DiamondItemList[0]->descriptText->text(), data->getLanguageTxt(137) + "15");

    // A language change renames the tabs and rewrites the rows at once.
    Localization::selectLanguage(7);
    EXPECT_EQ(shop().toggleText3->text(), data->getLanguageTxt(146));
    EXPECT_EQ(shop().BonusItemList[1]->descriptText->text(), data->getLanguageTxt(134));
    EXPECT_EQ(shop().BonusItemList[0]->costText->text(), data->getLanguageTxt(131));
    Localization::selectLanguage(1);

    // Opening again while up is still one window.
    openShop();
    EXPECT_EQ(GameUIMgr::getInst()->openWindowCount(), windows + 1);

    shop().closeButton->onClick.invoke();
    EXPECT_FALSE(shop().isShown());
    EXPECT_FALSE(Config::isInShopPanel);
    EXPECT_EQ(GameUIMgr::getInst()->openWindowCount(), windows);
    EXPECT_FALSE(game->mLogicScheduler.IsScheduled(UIShopPanel::kReadOutKey));
    EXPECT_FALSE(game->mLogicScheduler.IsScheduled(UIShopPanel::kVideoLoopKey));
}

TEST_F(ShopScreenTest, AFreeItemCoolingDownShowsItsCountdownOnAnInertButtonUntilItEnds) {
    openGame();
    Config::_AllBuff["Bonus"] = 3725;
    openShop();
    ShopItem& freeBox = *shop().BonusItemList[0];
    EXPECT_EQ(freeBox.costText->text(), "1:2:5");
    EXPECT_FALSE(freeBox.costButton->interactable());
    // The free diamonds are not cooling down: their button waits on the video.
    EXPECT_TRUE(shop().DiamondItemList[0]->costButton->interactable());
    EXPECT_EQ(shop().DiamondItemList[0]->costText->text(), data->getLanguageTxt(131));

    // A press on the inert row asks for no video.
    freeBox.OnCostButtonClick();
    EXPECT_TRUE(pendingVideos.empty());

    Config::_AllBuff["Bonus"] = 0;
    seconds(1.1);
    EXPECT_EQ(freeBox.costText->text(), data->getLanguageTxt(131));
    EXPECT_TRUE(freeBox.costButton->interactable());

    // Without a video ready the loop makes both free buttons inert.
    videoReady = false;
    seconds(1.1);
    EXPECT_FALSE(freeBox.costButton->interactable());
    EXPECT_FALSE(shop().DiamondItemList[0]->costButton->interactable());
}

TEST_F(ShopScreenTest, PressesWhileAVideoPlaysAreIgnored) {
    openGame();
    PlayingAds ads;
    Ports::setAds(&ads);
    Config::CurrentDiamond = 100;
    openShop();

    ads.playing = true;
    shop().BonusItemList[1]->OnCostButtonClick();
    shop().BoostItemList[0]->OnCostButtonClick();
    shop().DiamondItemList[0]->OnCostButtonClick();
    EXPECT_EQ(Config::CurrentDiamond, 100);
    EXPECT_TRUE(pendingVideos.empty());
    EXPECT_EQ(Config::_AllBuff["Diamond"], 0);

    ads.playing = false;
    shop().DiamondItemList[0]->OnCostButtonClick();
    ASSERT_EQ(pendingVideos.size(), 1u);
    // The cool-down starts with the press, and the caption shows it at once.
    EXPECT_GT(Config::_AllBuff["Diamond"], 0);
    EXPECT_EQ(shop().DiamondItemList[0]->costText->text(),
              ShopItem::countdownText(Config::_AllBuff["Diamond"]));
    watchVideo();
    EXPECT_EQ(Config::CurrentDiamond, 115);
    Ports::setAds(nullptr);
}

TEST_F(ShopScreenTest, DiamondPricesAreCheckedAndPaidThenTheGoodsArrive) {
    openGame();
    Config::CurrentDiamond = 9;
    openShop();
    shop().BonusItemList[1]->OnCostButtonClick();
    EXPECT_EQ(Config::CurrentDiamond, 9);
    EXPECT_FALSE(awardTip().isShown());
    EXPECT_TRUE(GameUIMgr::getInst()->noEnoughTup.get()->sliding());

    Config::CurrentDiamond = 15;
    shop().BonusItemList[1]->OnCostButtonClick();
    EXPECT_EQ(Config::CurrentDiamond, 5);
    EXPECT_TRUE(awardTip().isShown());

    // A time skip pays its gold; the coins fly to the shop's own money icon.
    const BigInteger before = game->gold();
    shop().BoostItemList[0]->OnCostButtonClick();
    EXPECT_EQ(Config::CurrentDiamond, 0);
    EXPECT_GT(game->gold(), before);
    EXPECT_EQ(shop().BoostItemList[0]->goldNum, game->gold() - before);
    const eng::Vec3 icon = shop().moneyTrans->transform().position();
    EXPECT_EQ(shop().ReturnTopPanelVec("Money"), eng::Vec2(icon.x, icon.y));
    EXPECT_EQ(shop().ReturnTopPanelVec("Gold"), eng::Vec2());
}

TEST_F(ShopScreenTest, ABoughtProfitBoostStaysHiddenAfterARestart) {
    openGame();
    Config::CurrentDiamond = 100;
    openShop();
    shop().BoostItemList[3]->OnCostButtonClick();
    EXPECT_TRUE(Config::isBuyBoostProfit2);
    EXPECT_FALSE(shop().BoostItemList[3]->gameObject().activeSelf());
    archives->SaveGame();

    // A new process on the same save.
    const auto catalogue =
        std::make_tuple(Config::BonusInfo, Config::DiamondInfo, Config::BoostInfo);
    world.reset();
    Config::resetSharedState();
    world = std::make_unique<eng::World>();
    managers = &world->CreateObject("managers");
    world->DontDestroyOnLoad(*managers);
    startFactory();
    EXPECT_TRUE(Config::isBuyBoostProfit2);
    std::tie(Config::BonusInfo, Config::DiamondInfo, Config::BoostInfo) = catalogue;
    shop().InitShopItemInfo();
    std::vector<bool> shown;
    for (ShopItem* row : shop().BoostItemList)
        shown.push_back(row->gameObject().activeSelf());
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, false, true}));
    // The boost after it moves up into its place.
    auto y = [this](int i) {
        return shop()
            .BoostItemList[static_cast<std::size_t>(i)]
            ->GetComponent<eng::ui::RectTransform>()
            ->anchoredPosition()
            .y;
    };
    EXPECT_FLOAT_EQ(y(4) - y(2), y(2) - y(1));
}

TEST_F(ShopScreenTest, TheAwardTipSumsARepeatedPestAndListsMoneyAndProfitAfterThePests) {
    openGame();
    const std::vector<std::string>& pests = GameUIMgr::getInst()->pestSprites;
    ASSERT_GE(pests.size(), 12u);
    struct Case {
        ShopGiftAwardInfo award;
        std::vector<std::string> rows;
    };
    const std::string boostPic = GameUIMgr::getInst()->boostSprite;
    const std::vector<Case> cases{
        {{{3, 3, 7}, {4, 5, 6}, 0.0f, 0.0f}, {pests[3] + " X9", pests[7] + " X6"}},
        // pest 2, gold, pest 2: the gold draw leaves its pest slot empty.
        {{{2, 2, -1}, {3, 8, 0}, 0.5f, 0.0f},
         {pests[2] + " X11", UIAwartTipPanel::moneyPicture(0.5f) + " 0.5day"}},
        {{{5, -1, -1}, {2, 0, 0}, 1.0f, 0.01f},
         {pests[5] + " X2", UIAwartTipPanel::moneyPicture(1.0f) + " 1day", boostPic + " +1%"}},
        {{{-1, -1, -1}, {0, 0, 0}, 0.0f, 0.15f}, {boostPic + " +15%"}},
    };
    for (const Case& c : cases) {
        Config::shopGiftAwardList = c.award;
        awardTip().OnShow();
        EXPECT_EQ(awardRows(), c.rows);
        EXPECT_TRUE(awardTip().isShown());
    }
    EXPECT_EQ(UIAwartTipPanel::moneyPictureName(1.0f), "Shop_Item4");
    EXPECT_EQ(UIAwartTipPanel::moneyPictureName(0.5f), "Shop_Item5");
    EXPECT_EQ(UIAwartTipPanel::moneyPictureName(2.0f), "Shop_Item5");

    // The sure button waits for the opening animation, then sends the tip away.
    awardTip().onSure();
    EXPECT_TRUE(awardTip().isShown());
    seconds(0.5);
    awardTip().onSure();
    EXPECT_FALSE(awardTip().isShown());
}

} // namespace
