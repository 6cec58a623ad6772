// Pest creatures on the line: which placement is a creature and of which
// pest, its life on the belt (20 s, then 2 s of fading, then back to its
// pool), the tap that catches it through the real finger and the factory
// view that must not take that tap as a drag or a flick, and the remover.

#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/base/Ports.h"
#include "game/lines/BeltItems.h"
#include "game/lines/ScrollMove.h"
#include "game/save/ArchiveMgr.h"
#include "game/ui/GameUIMgr.h"
#include "game/ui/UIOfflinePanel.h"
#include "tests/lines/GameSceneFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

using testing_support::GameSceneFixture;

namespace {
constexpr const char* kPool = "LitlePest1";

bool logged(const std::string& call) {
    const auto& calls = Ports::calls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}
} // namespace

class PestLineTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        withLines({{1, 10}, {2, 10}, {3, 10}, {4, 10}, {5, 10}});
        startFactory();
        pool = MyPool::getInst();
        // The welcome-back offer covers the factory and would take the touches.
        GameUIMgr* ui = GameUIMgr::getInst();
        ui->uIOfflinePanel.get()->gameObject().SetActive(false);
        ui->isInOfflinePanel = false;
        // The catch show is the pest screen's; here only its call is seen.
        Ports::setMainScreen(&Ports::recordingMainScreen());
        Ports::clearCalls();
    }
    void TearDown() override {
        eng::Input::reset();
        GameSceneFixture::TearDown();
    }

    // Places material items until the line makes a creature; how many it took.
    int placeUntilPest(Engine& l, PestItemLife** pest, int limit = 300, float x = 0.0f) {
        for (int i = 1; i <= limit; ++i) {
            Mechanism* item = l.createInItemToBeltIn(atBelt(l, x, 0.4f));
            if (auto* p = dynamic_cast<PestItemLife*>(item)) {
                *pest = p;
                return i;
            }
            // Keep the belt short: the grinder would have taken them.
            l.in()->removeMechanism(*item);
            item->stop();
            pool->addPoolItem(item->poolName, *item);
        }
        return -1;
    }

    // A creature placed at belt x. The row's level button is drawn over the
    // belt from x 0.4 to 2.9 and takes the taps there.
    PestItemLife& pestOn(Engine& l, float x = 0.0f) {
        l.pestCreatTime = 240; // past either threshold
        PestItemLife* pest = nullptr;
        EXPECT_EQ(placeUntilPest(l, &pest, 1, x), 1);
        SW_ASSERT(pest != nullptr, "the line made no creature");
        return *pest;
    }

    eng::Vec2 atBelt(Engine& l, float x, float y) {
        const eng::Vec3 w = l.in()->transform().localToWorld().apply({x, y, 0.0f});
        return {w.x, w.y};
    }

    // Window pixel of a world point through the main camera.
    eng::Vec2 pixelOf(eng::Vec3 at) {
        const eng::Vec2 screen = eng::ui::Canvas::screenSize();
        return eng::Camera::main()->worldToScreen({at.x, at.y}, static_cast<int>(screen.x),
                                                  static_cast<int>(screen.y));
    }

    // One frame of the finger, as the main loop runs it.
    void touch(bool down, eng::Vec2 p) {
        eng::Input::simulate(down, p);
        frames(1);
        eng::Input::endFrame();
    }

    // A press at p, a drag of dy pixels up and dx right over some frames, a lift.
    void gesture(eng::Vec2 p, float dx, float dy) {
        touch(true, p);
        for (int i = 1; i <= 6; ++i)
            touch(true, {p.x + dx * i / 6.0f, p.y - dy * i / 6.0f});
        touch(false, {p.x + dx, p.y - dy});
    }

    bool pooled(const PestItemLife& pest, Engine& l) {
        const auto& onBelt = l.in()->itemMachines;
        const bool listed = std::any_of(onBelt.begin(), onBelt.end(),
                                        [&](const auto& h) { return h.refersTo(&pest); });
        return !pest.isUse && !pest.isRun && !listed && pest.transform().position().x > 5000.0f;
    }

    MyPool* pool = nullptr;
};

TEST_F(PestLineTest, CreaturesComeAfterEightyItemsOrTwoHundredFortyOnceAPestIsOwned) {
    struct Case {
        const char* what;
        int line;
        bool feature, owned;
        int placement; // -1: never within 300
        int pest;
    };
    const Case cases[] = {
        {"new player, line 4", 4, true, false, 81, 0},
        {"a pest owned", 4, true, true, 241, 0},
        {"not a pest line", 5, true, false, -1, -1},
        {"pest feature off", 4, false, false, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        archives->isNewFunction = c.feature;
        game->getPestInfo(7)->Fragment = c.owned ? 1 : 0;
        Engine& l = line(c.line);
        l.pestCreatTime = 0;
        PestItemLife* pest = nullptr;
        EXPECT_EQ(placeUntilPest(l, &pest), c.placement);
        if (!pest) continue;
        EXPECT_EQ(pest->id, c.pest);
        const eng::Sprite* picture = eng::SpriteAtlas::findSprite("Pest/quality_1");
        EXPECT_TRUE(picture && pest->spriteR->sprite() == picture);
        EXPECT_EQ(pest->itemType, ItemKind::pest);
        EXPECT_TRUE(pest->isUse && pest->isCount);
        EXPECT_EQ(l.pestCreatTime, 1);
        pest->CloseItem();
    }
}

TEST_F(PestLineTest, ACreatureLeftAloneFadesAfterTwentySecondsAndIsPooledAtTwentyTwo) {
    seeEveryLine();
    Engine& l = line(4);
    PestItemLife& pest = pestOn(l);
    const std::size_t made = pool->createdCount(kPool);
    float lowest = 1e9f, rightmost = -1e9f;
    for (int f = 0; f < 20 * 60 - 2; ++f) {
        frames(1);
        const eng::Vec3 p = pest.transform().localPosition();
        lowest = std::min(lowest, p.y);
        rightmost = std::max(rightmost, p.x);
    }
    // Carried to the belt's end and held there in the row, still whole.
    EXPECT_GE(lowest, PestItemLife::kFloorY);
    EXPECT_LE(rightmost, PestItemLife::kRightX);
    EXPECT_GT(rightmost, 3.2f);
    EXPECT_FALSE(pest.isCaculateTime);
    EXPECT_FLOAT_EQ(pest.spriteR->color().a, 1.0f);
    frames(4);
    EXPECT_TRUE(pest.isCaculateTime);
    seconds(1.0);
    EXPECT_LT(pest.spriteR->color().a, 0.75f);
    EXPECT_FALSE(pooled(pest, l));
    seconds(1.05);
    EXPECT_TRUE(pooled(pest, l));
    EXPECT_EQ(pool->idleCount(kPool), 1u);
    // The next creature is the same object, whole again.
    PestItemLife& again = pestOn(l);
    EXPECT_EQ(&again, &pest);
    EXPECT_EQ(pool->createdCount(kPool), made);
    EXPECT_FLOAT_EQ(again.spriteR->color().a, 1.0f);
    EXPECT_GT(again.spriteR->transform().localScale().x, 0.0f);
}

TEST_F(PestLineTest, APressOnACreatureCatchesItAndNeverDragsTheView) {
    struct Case {
        const char* what;
        int level, fragments;
    };
    for (const Case c : {Case{"first catch", 0, 0}, Case{"last level", 10, 5}}) {
        SCOPED_TRACE(c.what);
        auto info = game->getPestInfo(0);
        info->level = c.level;
        info->Fragment = c.fragments;
        Engine& l = line(4);
        PestItemLife& pest = pestOn(l, 3.0f);
        frames(30); // landed on the belt
        ScrollMove* move = BeltScroll::getInst()->GetComponent<ScrollMove>();
        const float cameraY = move->cameraY();
        Ports::clearCalls();
        // Up far enough to be a drag, right fast enough to be a flick.
        gesture(pixelOf(pest.transform().position()), 300.0f, 300.0f);
        EXPECT_TRUE(logged("OpenGetNewItem(0)"));
        EXPECT_EQ(info->Fragment, c.fragments + 1);
        EXPECT_TRUE(pooled(pest, l));
        EXPECT_FALSE(move->isDrag || move->autoMove || move->accelerateX);
        EXPECT_FLOAT_EQ(move->cameraY(), cameraY);
        EXPECT_FALSE(l.in()->isAccelerate);
    }
    // The same gesture beside a creature is the view's, and catches nothing.
    Engine& l = line(4);
    PestItemLife& pest = pestOn(l, 3.0f);
    frames(30);
    ScrollMove* move = BeltScroll::getInst()->GetComponent<ScrollMove>();
    const float cameraY = move->cameraY();
    Ports::clearCalls();
    const eng::Vec3 p = pest.transform().position();
    gesture(pixelOf({p.x - 2.5f, p.y, 0.0f}), 300.0f, 300.0f);
    EXPECT_FALSE(logged("OpenGetNewItem(0)"));
    EXPECT_TRUE(pest.isUse);
    EXPECT_NE(move->cameraY(), cameraY);
}

TEST_F(PestLineTest, TheRemoverUnderTheBeltEndClosesACreatureForNothing) {
    Engine& l = line(4);
    PestItemLife& pest = pestOn(l);
    frames(2);
    // Past the row's floor, as a pile of items might push it.
    pest.transform().setPosition(l.in()->transform().localToWorld().apply({3.9f, -1.45f, 0.0f}));
    frames(2);
    EXPECT_TRUE(pooled(pest, l));
    EXPECT_EQ(game->getPestInfo(0)->Fragment, 0);
    EXPECT_FALSE(logged("OpenGetNewItem(0)"));
}

TEST_F(PestLineTest, ALineUnlockedInPlayTellsThePestScreenTheHighestOpenLine) {
    auto info = std::make_shared<EngineInfo>();
    info->id = 6;
    info->lv = 1;
    info->state = kEngineStateUnlocked;
    archives->curArchive.engineDic->set(6, info);
    BeltScroll::getInst()->unlockEngine(6, 1);
    EXPECT_TRUE(logged("PestIsCanOpen(6)"));
    EXPECT_EQ(game->maxUnlockEngineID, 6);
}
