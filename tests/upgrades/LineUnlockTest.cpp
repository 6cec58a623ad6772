// Opening the next line in the running game: for free at its level, earlier
// by rewarded videos (never line 2), and the overlay that celebrates it.

#include "engine/render/Sprite.h"
#include "engine/scene/Prefabs.h"
#include "engine/ui/Image.h"
#include "game/base/Ports.h"
#include "game/lines/BeltScroll.h"
#include "game/upgrades/BeltUnLockUI.h"
#include "game/upgrades/OpenNewBeltEffectUI.h"
#include "tests/upgrades/UpgradeSceneFixture.h"

namespace {

using upgrades_test::UpgradeSceneFixture;

class LineUnlockTest : public UpgradeSceneFixture {
protected:
    // Lines below `id` open, the player at `playerLevel`, line `id` offered.
    BeltUnLockUI& offer(int id, int playerLevel) {
        std::vector<testing_support::LineSetup> lines;
        for (int l = 1; l < id; ++l)
            lines.push_back({l, 10});
        withLines(lines, playerLevel);
        startWithRebirth();
        // As the player level-up look-ahead does it (which, for three
        // levels early, follows an earlier line opened early by videos).
        game->createEngineInfo(id);
        BeltScroll::getInst()->unlockEngine(id, line(id).openLv);
        frames(1);
        BeltUnLockUI* view =
            line(id).engineUI.get()->gameObject().GetComponentInChildren<BeltUnLockUI>();
        SW_ASSERT(view != nullptr, "the next line shows no unlock offer");
        return *view;
    }
    eng::GameObject& part(BeltUnLockUI& view, const char* path) {
        return *view.gameObject().Find(path);
    }
    bool clickableAt(BeltUnLockUI& view, const char* path) {
        eng::GameObject& o = part(view, path);
        return o.activeInHierarchy() && o.GetComponent<eng::ui::Button>()->interactable();
    }
    std::string adsCaption(BeltUnLockUI& view) {
        return part(view, "adsBtn/Text").GetComponent<eng::ui::Text>()->text();
    }
    EngineInfo& record(int id) { return *game->getEngineInfo(id); }
    bool panelShowsButtons(int id) {
        return line(id).engineUI.get()->gameObject().Find("LevelButton")->activeSelf();
    }
};

TEST_F(LineUnlockTest, Line2OpensAtItsLevelAndNeverByVideo) {
    BeltUnLockUI& early = offer(2, 4);
    EXPECT_FALSE(part(early, "adsBtn").activeSelf());
    EXPECT_FALSE(part(early, "unlock1").activeSelf());
    EXPECT_FALSE(clickableAt(early, "moneyBtn"));
    early.unlockByVideo();
    early.unlockByLevel();
    EXPECT_EQ(videosShown, 0);
    EXPECT_EQ(record(2).state, 0);

    // Reaching the level while the offer shows: within half a second the
    // level button opens the line, for free.
    game->level = 5;
    seconds(0.55);
    ASSERT_TRUE(clickableAt(early, "moneyBtn"));
    EXPECT_EQ(part(early, "moneyBtn/Text").GetComponent<eng::ui::Text>()->text(),
              data->getLanguageTxt(1) + " 5");
    const BigInteger gold = game->gold();
    Ports::clearCalls();
    part(early, "moneyBtn").GetComponent<eng::ui::Button>()->onClick.invoke();
    // Progression: level 1 finished, level 2 started.
    const std::vector<std::string> progression = {"umengLevel(1, 1)", "umengLevel(2, 2)"};
    std::vector<std::string> seen;
    for (const std::string& call : Ports::calls())
        if (call.rfind("umengLevel", 0) == 0) seen.push_back(call);
    EXPECT_EQ(seen, progression);
    EXPECT_EQ(record(2).state, kEngineStateUnlocked);
    EXPECT_EQ(game->maxUnlockEngineID, 2);
    EXPECT_EQ(game->gold(), gold);
    EXPECT_TRUE(line(2).isUnlock());
    frames(1);
    EXPECT_TRUE(panelShowsButtons(2));
    EXPECT_EQ(line(2).engineUI.get()->gameObject().GetComponentInChildren<BeltUnLockUI>(), nullptr);
}

struct EarlyCase {
    int playerLevel;                   // line 3 opens at 8
    std::vector<std::string> captions; // before each video
};

class EarlyUnlockTest : public LineUnlockTest, public ::testing::WithParamInterface<EarlyCase> {};

// The check compares the videos watched with the levels still missing, so
// three levels early still reads "/2" but needs a third video.
TEST_P(EarlyUnlockTest, VideosOpenTheLineOnceTheyCoverTheMissingLevels) {
    const EarlyCase& c = GetParam();
    BeltUnLockUI& view = offer(3, c.playerLevel);
    EXPECT_FALSE(clickableAt(view, "moneyBtn"));
    const int needed = static_cast<int>(c.captions.size());
    for (int v = 0; v < needed; ++v) {
        EXPECT_EQ(record(3).state, 0) << "open after " << v << " videos";
        EXPECT_EQ(adsCaption(view), c.captions[static_cast<std::size_t>(v)]);
        ASSERT_TRUE(clickableAt(view, "adsBtn"));
        part(view, "adsBtn").GetComponent<eng::ui::Button>()->onClick.invoke();
        watchVideo();
        if (v + 1 < needed) view.updateUI();
    }
    EXPECT_EQ(record(3).state, kEngineStateUnlocked);
    EXPECT_EQ(game->maxUnlockEngineID, 3);
    EXPECT_EQ(record(3).unlockAdsNum, needed);
    EXPECT_TRUE(line(3).isUnlock());
}

INSTANTIATE_TEST_SUITE_P(Levels, EarlyUnlockTest,
                         ::testing::Values(EarlyCase{7, {"0/1"}}, EarlyCase{6, {"0/2", "1/2"}},
                                           EarlyCase{5, {"0/2", "1/2", "2/2"}}));

TEST_F(LineUnlockTest, WithoutAReadyVideoTheVideoButtonIsInert) {
    videoReady = false;
    BeltUnLockUI& view = offer(3, 6);
    EXPECT_TRUE(part(view, "adsBtn").activeSelf());
    EXPECT_FALSE(clickableAt(view, "adsBtn"));
    view.unlockByVideo();
    EXPECT_EQ(videosShown, 0);
    EXPECT_EQ(record(3).unlockAdsNum, 0);
    EXPECT_EQ(record(3).state, 0);
}

TEST_F(LineUnlockTest, TheOverlayShowsTheLinesIceCreamAndGoesAfter2Point3Seconds) {
    withLines({{1, 10}}, 5);
    startWithRebirth();
    eng::GameObject* overlay = eng::Prefabs::Instantiate("Prefabs/UI/openNewBeltEffect");
    ASSERT_NE(overlay, nullptr);
    auto* effect = overlay->GetComponent<OpenNewBeltEffectUI>();
    ASSERT_NE(effect, nullptr);
    effect->init(27);
    const auto* img = overlay->Find("ani/creamImg")->GetComponent<eng::ui::Image>();
    ASSERT_NE(img->sprite(), nullptr);
    EXPECT_EQ(OpenNewBeltEffectUI::creamSprite(27), "engine/icecream_07");
    eng::Handle<eng::GameObject> alive(overlay);
    seconds(2.2);
    EXPECT_TRUE(alive.get());
    seconds(0.2);
    EXPECT_FALSE(alive.get());
}

} // namespace
