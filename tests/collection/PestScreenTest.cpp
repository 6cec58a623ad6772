// The pest screen on the real main screen: its button follows the fourth
// line, the grid and the card read the pest records, the away list collects
// once (doubled after a video), and a caught pest is shown and flown away.

#include "engine/render/Sprite.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/collection/PestIntroduceUI.h"
#include "game/collection/PestItems.h"
#include "game/collection/PestUI.h"
#include "game/save/ArchiveMgr.h"
#include "tests/events/EventSceneFixture.h"

#include <gtest/gtest.h>

namespace {

struct PestSetup {
    int id, level, fragments;
};

class PestScreenTest : public events_test::EventSceneFixture {
protected:
    // A returning player with lines 1 to lineCount and these pests.
    void startPests(int lineCount, std::vector<PestSetup> pests = {}) {
        barLines.clear();
        for (int id = 1; id <= lineCount; ++id)
            barLines.push_back({id, 10});
        startBar();
        for (const PestSetup& p : pests) {
            game->getPestInfo(p.id)->level = p.level;
            game->getPestInfo(p.id)->Fragment = p.fragments;
        }
        analytics.clear();
    }
    PestUI& screen() { return *static_cast<PestUI*>(GameUIMgr::getInst()->pestUI.get()); }
    eng::GameObject* part(const std::string& path) { return screen().gameObject().Find(path); }
    bool up(const std::string& path) {
        eng::GameObject* o = part(path);
        return o && o->activeInHierarchy();
    }
    std::string textOf(const std::string& path) {
        eng::GameObject* o = part(path);
        auto* t = o ? o->GetComponent<eng::ui::Text>() : nullptr;
        return t ? t->text() : "<no text " + path + ">";
    }
    std::string spriteOf(const std::string& path) {
        eng::GameObject* o = part(path);
        auto* i = o ? o->GetComponent<eng::ui::Image>() : nullptr;
        return i && i->sprite() ? i->sprite()->name : "<none>";
    }
    void press(const std::string& path) {
        eng::GameObject* o = part(path);
        auto* b = o ? o->GetComponent<eng::ui::Button>() : nullptr;
        ASSERT_TRUE(b) << "no button " << path;
        b->onClick.invoke();
    }
    std::string tile(int i) { return "FirstPanel/PestItem" + std::to_string(i); }
    int windows() { return GameUIMgr::getInst()->openWindowCount(); }
    static std::string txt(int id) { return GameDataMgr::getInst()->getLanguageTxt(id); }
};

} // namespace

// Both the pest button and the shop button need the fourth line and the
// pest feature.
TEST_F(PestScreenTest, PestAndShopButtonsFollowTheFourthLine) {
    struct Case {
        int lines;
        bool feature, shown;
    };
    for (Case c : {Case{3, true, false}, Case{4, true, true}, Case{6, false, false}}) {
        SCOPED_TRACE(c.lines);
        startPests(c.lines);
        ArchiveMgr::getInst()->isNewFunction = c.feature;
        GameUIMgr::getInst()->PestIsCanOpen(game->maxUnlockEngineID);
        EXPECT_EQ(shown("pestBtn"), c.shown);
        EXPECT_EQ(shown("ShopBtn"), c.shown);
        restart();
    }
    // A fourth line built in play brings them.
    startPests(3);
    EXPECT_FALSE(shown("pestBtn"));
    GameUIMgr::getInst()->PestIsCanOpen(4);
    EXPECT_TRUE(shown("pestBtn"));
    EXPECT_TRUE(shown("ShopBtn"));
}

// The grid: owned pests show their picture, the others the silhouette; the
// amounts and bars read the records; a locked tile does nothing; the screen
// holds the factory still while up and lets go when left.
TEST_F(PestScreenTest, GridShowsOwnedAndLockedPests) {
    startPests(4, {{0, 10, 7}, {1, 6, 119}, {3, 0, 1}, {5, 2, 25}});
    const int before = windows();
    tap("pestBtn");
    EXPECT_TRUE(sent("Quality_Click"));
    EXPECT_TRUE(sent("Quality_Appear"));
    EXPECT_TRUE(up("bg"));
    EXPECT_TRUE(up("FirstPanel"));
    EXPECT_TRUE(up("TopPanel"));
    EXPECT_EQ(windows(), before + 1);
    EXPECT_EQ(textOf("TopPanel/ProfitInfo/Text"), game->getProfitPercentText());

    struct Tile {
        int id;
        bool owned;
        const char* amount; // "" for the top-level text
        const char* bar;
    };
    const Tile tiles[] = {
        {0, true, "", "quality_bar1"},      {1, true, "119/120", "quality_bar2"},
        {2, false, "0/1", "quality_bar2"},  {3, true, "1/1", "quality_bar1"},
        {5, true, "25/20", "quality_bar1"},
    };
    for (const Tile& t : tiles) {
        SCOPED_TRACE(t.id);
        EXPECT_EQ(up(tile(t.id) + "/icon"), t.owned);
        EXPECT_EQ(up(tile(t.id) + "/unlockIcon"), !t.owned);
        EXPECT_EQ(textOf(tile(t.id) + "/experience"), *t.amount ? t.amount : txt(4));
        EXPECT_EQ(spriteOf(tile(t.id) + "/Slider/Background/Fill"), t.bar);
    }
    EXPECT_EQ(spriteOf(tile(1) + "/icon"), "quality_2");
    for (auto [id, filled] : {std::pair{0, 1.0f}, {1, 119.0f / 120}, {2, 0.0f}, {5, 1.0f}}) {
        auto* fill =
            part(tile(id) + "/Slider/Background/Fill")->GetComponent<eng::ui::RectTransform>();
        EXPECT_NEAR(fill->anchorMax().x, filled, 1e-5f) << id;
    }
    for (auto [i, x, y] :
         {std::tuple{0, -250, 450}, {4, 0, 150}, {8, 250, -150}, {9, -250, -450}}) {
        const eng::Vec3 at = part(tile(i))->transform().localPosition();
        EXPECT_EQ(at.x, x);
        EXPECT_EQ(at.y, y);
    }

    press(tile(2));
    EXPECT_FALSE(up("secondPanel"));
    press("FirstPanel/exit");
    for (const char* p : {"bg", "FirstPanel", "secondPanel", "ThirdPanel", "TopPanel"})
        EXPECT_FALSE(up(p)) << p;
    EXPECT_EQ(windows(), before);
}

// The card: texts, bar and the level-up button for a pest at each kind of
// level; a level-up spends the fragments and shows the new state.
TEST_F(PestScreenTest, CardShowsThePestAndLevelsItUp) {
    struct Case {
        PestSetup pest;
        const char* experience; // "" for top/top
        float barWidth;
        bool canLevelUp;
        int caption;
        const char* price;
    };
    const Case cases[] = {
        {{0, 10, 3}, "", 170.0f, false, 4, "+68%"},
        {{1, 6, 119}, "119/120", 170.0f * 119 / 120, false, 4, "+15%"},
        {{2, 6, 120}, "120/120", 170.0f, true, 2, "+15%"},
        {{3, 1, 4}, "4/10", 68.0f, false, 2, "+1%"},
    };
    startPests(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pest.id);
        auto p = game->getPestInfo(c.pest.id);
        p->level = c.pest.level;
        p->Fragment = c.pest.fragments;
        for (int lv = 1; lv <= c.pest.level; ++lv)
            p->earnings += game->GetEarnings(lv);
        game->GetFragmentPrice();
        tap("pestBtn");
        press(tile(c.pest.id));
        ASSERT_TRUE(up("secondPanel"));
        EXPECT_EQ(textOf("secondPanel/name"), txt(89 + c.pest.id));
        EXPECT_EQ(textOf("secondPanel/introduce"), txt(101 + c.pest.id));
        EXPECT_EQ(textOf("secondPanel/introducePlane"), txt(113 + c.pest.id));
        // The ice cream of the line it lives on (pests 0 to 3: lines 4, 6, 9, 12).
        const char* flavours[] = {"04", "06", "09", "12"};
        EXPECT_EQ(spriteOf("secondPanel/plane"), std::string("icecream_") + flavours[c.pest.id]);
        EXPECT_EQ(textOf("secondPanel/price"), txt(59) + c.price);
        EXPECT_EQ(textOf("secondPanel/level"), "lv" + std::to_string(c.pest.level));
        EXPECT_EQ(textOf("secondPanel/experience"),
                  *c.experience ? c.experience : txt(4) + "/" + txt(4));
        auto* bar = part("secondPanel/progressBar")->GetComponent<eng::ui::RectTransform>();
        EXPECT_NEAR(bar->sizeDelta().x, c.barWidth, 1e-3f);
        EXPECT_EQ(spriteOf("secondPanel/progressBar"),
                  c.barWidth >= 170.0f ? "quality_bar1" : "quality_bar2");
        EXPECT_EQ(part("secondPanel/levelUp")->GetComponent<eng::ui::Button>()->interactable(),
                  c.canLevelUp);
        EXPECT_EQ(textOf("secondPanel/levelUp/Text"), txt(c.caption));
        press("secondPanel/exit");
        EXPECT_FALSE(up("secondPanel"));
        EXPECT_TRUE(up("FirstPanel"));
        press("FirstPanel/exit");
    }

    // Raising pest 2 from 6 to 7: 120 fragments spent, +6 %, every price up.
    tap("pestBtn");
    press(tile(2));
    const float bonus = game->fragmentPrice;
    press("secondPanel/levelUp");
    EXPECT_EQ(game->getPestInfo(2)->level, 7);
    EXPECT_EQ(game->getPestInfo(2)->Fragment, 0);
    EXPECT_NEAR(game->fragmentPrice - bonus, 0.06f, 1e-6f);
    EXPECT_EQ(textOf("secondPanel/level"), "lv7");
    EXPECT_EQ(textOf("secondPanel/experience"), "0/240");
    EXPECT_EQ(textOf("TopPanel/ProfitInfo/Text"), game->getProfitPercentText());
    EXPECT_FALSE(part("secondPanel/levelUp")->GetComponent<eng::ui::Button>()->interactable());
    press("secondPanel/exit");
    EXPECT_EQ(textOf(tile(2) + "/experience"), "0/240");
}

// Away fragments: one row per pest that found some, in id order; collected
// once, or doubled after a watched video (the waiting panel stands in while
// none is ready).
TEST_F(PestScreenTest, AwayFragmentsAreListedAndCollected) {
    for (bool twice : {false, true}) {
        SCOPED_TRACE(twice);
        startPests(4, {{1, 1, 0}, {4, 1, 0}, {9, 2, 3}});
        game->getPestInfo(9)->tempFragment = 123456;
        game->getPestInfo(1)->tempFragment = 2;
        game->getPestInfo(4)->tempFragment = 1;
        tap("pestBtn");
        ASSERT_TRUE(up("ThirdPanel"));
        EXPECT_TRUE(sent("QualityOffline_Appear"));
        const std::string rows = "ThirdPanel/Scroll View/Viewport/Content/outLinePriceItem";
        const std::pair<int, const char*> expect[] = {{1, "x2"}, {4, "x1"}, {9, "x123456"}};
        for (int k = 0; k < 3; ++k) {
            const std::string row = rows + std::to_string(k) + "/";
            EXPECT_TRUE(up(rows + std::to_string(k)));
            EXPECT_EQ(textOf(row + "name"), txt(89 + expect[k].first));
            EXPECT_EQ(textOf(row + "count"), expect[k].second);
            EXPECT_EQ(spriteOf(row + "icon"), "quality_" + std::to_string(expect[k].first + 1));
            EXPECT_EQ(part(rows + std::to_string(k))->transform().localPosition().y,
                      470.0f - 150.0f * k);
        }
        EXPECT_FALSE(up(rows + "3"));

        if (!twice) {
            press("ThirdPanel/collectBtn");
            EXPECT_TRUE(sent("QualityOffline_x1Click"));
        } else {
            videoReady = false;
            press("ThirdPanel/doubleCollectBtn");
            EXPECT_TRUE(sent("QualityOffline_x2Click"));
            EXPECT_TRUE(GameUIMgr::getInst()->loadingAdsPanel->gameObject().activeSelf());
            EXPECT_TRUE(up("ThirdPanel")); // nothing collected yet
            EXPECT_EQ(game->getPestInfo(1)->Fragment, 0);
            videoReady = true;
            seconds(1.5);
            watchVideo();
            EXPECT_TRUE(sent("QualityOffline_x2Ads:2"));
        }
        const int times = twice ? 2 : 1;
        EXPECT_EQ(game->getPestInfo(1)->Fragment, 2 * times);
        EXPECT_EQ(game->getPestInfo(4)->Fragment, 1 * times);
        EXPECT_EQ(game->getPestInfo(9)->Fragment, 3 + 123456 * times);
        EXPECT_EQ(game->GetOfflineId(), 0);
        EXPECT_FALSE(up("ThirdPanel"));
        EXPECT_FALSE(up(rows + "0"));
        EXPECT_TRUE(up("FirstPanel"));
        restart();
    }
}

// Twelve pests found while away: the list grows past the view and its last
// row can be scrolled into sight; the first rows keep their places.
TEST_F(PestScreenTest, ALongAwayListScrollsToItsLastRow) {
    startPests(4);
    for (int id = 0; id < 12; ++id)
        game->getPestInfo(id)->tempFragment = id + 1;
    tap("pestBtn");
    ASSERT_TRUE(up("ThirdPanel"));
    const std::string rows = "ThirdPanel/Scroll View/Viewport/Content/outLinePriceItem";
    auto* view = part("ThirdPanel/Scroll View")->GetComponent<eng::ui::RectTransform>();
    auto* scroll = part("ThirdPanel/Scroll View")->GetComponent<eng::ui::ScrollRect>();
    ASSERT_TRUE(view && scroll);
    auto inView = [&](int k) {
        auto* row = part(rows + std::to_string(k))->GetComponent<eng::ui::RectTransform>();
        const eng::Rect r = row->worldBounds(), v = view->worldBounds();
        return r.y >= v.y - 0.5f && r.yMax() <= v.yMax() + 0.5f;
    };
    frames(2);
    EXPECT_TRUE(inView(0));
    EXPECT_FALSE(inView(11));
    const float gap = part(rows + "0")->transform().localPosition().y -
                      part(rows + "1")->transform().localPosition().y;
    EXPECT_FLOAT_EQ(gap, 150.0f);
    scroll->setVerticalNormalizedPosition(0.0f);
    frames(2);
    EXPECT_TRUE(inView(11));
    EXPECT_EQ(textOf(rows + "11/count"), "x12");
}

// The catch show: up at once with the caught pest, still up before two
// seconds, flown to the pest button and gone after.
TEST_F(PestScreenTest, CaughtPestIsShownThenFliesAway) {
    startPests(4);
    const int before = windows();
    GameUIMgr::getInst()->OpenGetNewItem(7);
    ASSERT_TRUE(up("Show"));
    EXPECT_EQ(spriteOf("Show/Icon"), "quality_8");
    seconds(1.8);
    EXPECT_TRUE(up("Show"));
    EXPECT_EQ(part("Show")->transform().localScale().x, 1.0f);
    // A second catch restarts the show and its two seconds.
    GameUIMgr::getInst()->OpenGetNewItem(2);
    seconds(1.0);
    EXPECT_TRUE(up("Show"));
    EXPECT_EQ(spriteOf("Show/Icon"), "quality_3");
    seconds(1.6);
    EXPECT_FALSE(up("Show"));
    EXPECT_EQ(windows(), before); // a show over the factory, not a window
}
