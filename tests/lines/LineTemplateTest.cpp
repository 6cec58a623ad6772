// The shipped line templates, one of each kind, built and run on the real
// parts: material goes in, ice creams come out and are sold, and the
// machine takes the colours of its line.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/AnimatorController.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Prefabs.h"
#include "game/GameComponents.h"
#include "game/framework/PPTextureManage.h"
#include "game/lines/BeltEngine.h"
#include "game/lines/Engine.h"
#include "game/lines/EngineUI.h"
#include "game/lines/MaterialMachine.h"
#include "game/lines/MyPool.h"
#include "tests/core/GameFixture.h"

// Builds real lines from shipped templates on a started game, with the item pool and the texture
// manager added to the managers object. One test sets a game record for the line id, instantiates
// the template, runs init and loadTexture, lets the frames play, then compares the line's tally
// with the game's gold and its sprites with the expected names. The other drives the building
// animation through createMakeAni and playMakeAni without running init. Both destroy their line
// and step a frame before the next case, so cases don't share a line.
class LineTemplateTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        registerGameComponents();
        startGame();
        managers->AddComponent<MyPool>();
        managers->AddComponent<CommonWorkFlow::PPTextureManage>();
    }
};

TEST_F(LineTemplateTest, EachKindOfLineSellsWhatItMakesInItsOwnColours) {
    struct Case {
        const char* path;
        int id;
        const char* firstSprite; // colour 1 (lines 4 to 6)
    };
    const Case cases[] = {{"Prefabs/Lines/line0", 4, "scx_blue_jiqi_06"},
                          {"Prefabs/Lines/line1", 5, "scx_lan_xiqu1a"},
                          {"Prefabs/Lines/line2", 6, "scx_blue_jiqi"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto info = game->createEngineInfo(c.id);
        info->lv = 10;
        info->state = 2;
        eng::GameObject* obj = eng::Prefabs::Instantiate(c.path);
        ASSERT_TRUE(obj);
        auto* line = obj->GetComponent<Engine>();
        ASSERT_TRUE(line);
        // These pointers are checked first because the next assertion calls through in() and
        // out(); a failed ASSERT ends the test instead of following null.
        ASSERT_TRUE(line->in() && line->out() && line->engineUI);
        ASSERT_TRUE(line->in()->material() && line->in()->grinder() && line->out()->cream());
        // The panel keeps its own canvas scale: it spans the row, 10.8 wide.
        EXPECT_NEAR(line->engineUI->transform().lossyScale().x * 1080.0f, 10.8f, 1e-3f);
        line->engineType = static_cast<EngineType>((c.id - 1) % 3);
        line->init(c.id, 1);
        line->loadTexture();

        // Gold is read after init and loadTexture, so the difference below covers the running line
        // alone. It must equal goldPaid exactly, which catches a sale that is tallied but not
        // paid, or paid twice.
        const BigInteger before = game->gold();
        frames(60 * 30);
        EXPECT_GT(line->tally.materialCreated, 10);
        EXPECT_GT(line->tally.piecesCreated, 30);
        EXPECT_GT(line->tally.sales, 0);
        EXPECT_EQ(game->gold() - before, line->tally.goldPaid);
        EXPECT_LE(line->getTotalItemNum(), 21);

        ASSERT_FALSE(line->switchSprites.empty());
        // The index of a renderer in switchSprites is also the part number given to
        // switchSpriteName, so reordering that list in a template breaks the match.
        for (std::size_t part = 0; part < line->switchSprites.size(); ++part) {
            const auto* renderer = line->switchSprites[part].get();
            ASSERT_TRUE(renderer && renderer->sprite()) << part;
            EXPECT_EQ(renderer->sprite()->name,
                      Engine::switchSpriteName((c.id - 1) % 3, 1, static_cast<int>(part)))
                << part;
        }
        // The loop takes its expected names from Engine itself, so a literal name is checked too:
        // a mistake inside switchSpriteName can't then agree with itself.
        EXPECT_EQ(line->switchSprites[0]->sprite()->name, c.firstSprite);
        world->Destroy(*obj);
        frames(1);
    }
}

TEST_F(LineTemplateTest, TheBuildingAnimationComesByLineAndPlaysFromItsStart) {
    const std::pair<int, const char*> cases[] = {{1, "makeMachine_1"}, {6, "makeMachine_2"},
                                                 {8, "makeMachine_4"}, {9, "makeMachine_1"}};
    for (auto [id, name] : cases) {
        SCOPED_TRACE(name);
        eng::GameObject* obj = eng::Prefabs::Instantiate("Prefabs/Lines/line0");
        ASSERT_TRUE(obj);
        auto* line = obj->GetComponent<Engine>();
        // The id is set by hand and the template stays line0 in each case, so the differing
        // animation names come from the id alone.
        line->id = id;
        line->playMakeAni(); // nothing made yet: nothing to play
        line->createMakeAni();
        line->createMakeAni(); // once per line
        ASSERT_TRUE(line->ani);
        EXPECT_EQ(line->aniName, name);
        EXPECT_EQ(line->ani->gameObject().parent(), &line->in()->gameObject());
        const auto& kids = line->in()->gameObject().children();
        // Counting children by name shows that the second createMakeAni call added no copy;
        // checking line->ani alone would miss a duplicate.
        EXPECT_EQ(std::count_if(kids.begin(), kids.end(),
                                [&](const auto& k) { return k->name() == name; }),
                  1);
        auto* animator = line->ani->ani.get();
        ASSERT_TRUE(animator && animator->controller());
        // Half a second passes between creation and playMakeAni, so the early time checked below
        // is a restart and not just a fresh animator.
        frames(30);
        line->playMakeAni();
        frames(1);
        EXPECT_EQ(animator->currentStateName(), animator->controller()->states.front().name);
        EXPECT_LT(animator->normalizedTime(), 0.2f);
        world->Destroy(*obj);
        frames(1);
    }
}
