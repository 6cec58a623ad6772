// The sprite-atlas cache over the shipped atlases, and its place behind the
// loading screen's atlas port.

#include "game/framework/PPTextureManage.h"

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/res/Resources.h"
#include "game/base/Ports.h"
#include "tests/engine/EngineTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using CommonWorkFlow::PPTextureManage;

namespace {

// Paths below the asset root, used unchanged as the keys of the cache.
constexpr const char* kBalls = "TexturesOnLoad/BallImageGroup";
constexpr const char* kUI = "TexturesOnLoad/UITextureGroups";

// Points the resource root, log sink and ports, all shared by the process, at what these tests
// need. The root and sink are put back afterwards and the ports reset.
class FrameworkTextureCache : public engtest::WorldTest {
protected:
    FrameworkTextureCache() {
        m_oldRoot = eng::Resources::root();
        eng::Resources::setRoot(SW_ASSET_DIR);
        // Otherwise an atlas read by an earlier test could be served without touching this root.
        eng::SpriteAtlas::clearCache();
        Ports::reset();
        m_oldSink = eng::log::setSink([this](eng::log::Level level, std::string_view m) {
            // Keeps warnings only; other levels are dropped and not passed on to the old sink.
            if (level == eng::log::Level::Warning) warnings.emplace_back(m);
        });
    }
    ~FrameworkTextureCache() override {
        eng::log::setSink(std::move(m_oldSink));
        eng::Resources::setRoot(m_oldRoot);
        Ports::reset();
    }

    PPTextureManage& cache(std::vector<std::string> preload = {}) {
        auto& o = world.CreateObject("PPTextureManage");
        // The object is inactive while the component is added, so the preload list is in place
        // before the component wakes. Added to an active object, it would wake with an empty list.
        o.SetActive(false);
        auto& c = o.AddComponent<PPTextureManage>();
        c.preLoadsImgAtlas = std::move(preload);
        o.SetActive(true);
        return c;
    }

    std::vector<std::string> warnings;

private:
    std::filesystem::path m_oldRoot;
    eng::log::Sink m_oldSink;
};

TEST_F(FrameworkTextureCache, PreloadsBeforeTheFirstFrameAndServesTheLoadingScreen) {
    PPTextureManage& c = cache({kBalls});
    EXPECT_EQ(PPTextureManage::getInstance(), &c);
    EXPECT_EQ(&Ports::atlases(), &c);
    // Waking sets the instance and takes over the port, but the atlases are read no earlier than
    // the first frame.
    EXPECT_FALSE(c.isCached(kBalls));
    frames(1);
    ASSERT_TRUE(c.isCached(kBalls));
    EXPECT_EQ(c.m_pAtlasDic.at(kBalls).sprites.size(), 4u);

    const eng::Sprite* mint = c.FindSpriteFormBuffer(kBalls, "ball_mint");
    ASSERT_NE(mint, nullptr);
    EXPECT_EQ(mint->name, "ball_mint");
    // The same pointer, not just an equal sprite: the second request is served from the cached
    // atlas.
    EXPECT_EQ(c.LoadAtlasSprite(kBalls, "ball_mint"), mint);

    // The loading screen's preload goes through the port.
    EXPECT_EQ(c.FindSpriteFormBuffer(kUI, "btn_close"), nullptr);
    // Without a sprite name the call just brings the atlas into the cache. FindSpriteFormBuffer
    // never loads, which is why it gave nothing a line earlier.
    Ports::atlases().LoadAtlasSprite(kUI);
    EXPECT_NE(c.FindSpriteFormBuffer(kUI, "btn_close"), nullptr);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(FrameworkTextureCache, NamedSpriteLoadsItsAtlasOnDemand) {
    PPTextureManage& c = cache();
    const eng::Sprite* close = c.LoadAtlasSprite(kUI, "btn_close");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(c.isCached(kUI));

    c.DeleteAtlas(kUI);
    EXPECT_FALSE(c.isCached(kUI));
    EXPECT_EQ(c.FindSpriteFormBuffer(kUI, "btn_close"), nullptr);
}

TEST_F(FrameworkTextureCache, MissingSpritesAndAtlasesWarnAndGiveNone) {
    PPTextureManage& c = cache();
    // The atlas is there but has no such sprite, so a warning is logged and the result is null.
    EXPECT_EQ(c.LoadAtlasSprite(kBalls, "ball_pistachio"), nullptr);
    ASSERT_FALSE(warnings.empty());
    EXPECT_EQ(warnings.back(), "图片名:ball_pistachio;在图集中找不到");

    engtest::LogCapture errors; // the engine reports the missing atlas file
    for (const char* path : {"Icon/none/NotShipped", "Icon/pest/PestItem"}) {
        EXPECT_EQ(c.LoadAtlasSprite(path, "beltOne"), nullptr) << path;
        // An atlas that fails to load is kept as an entry without sprites. Being cached therefore
        // does not mean that it holds anything.
        EXPECT_TRUE(c.isCached(path)) << path; // remembered, not read again
        EXPECT_TRUE(c.m_pAtlasDic.at(path).sprites.empty()) << path;
    }
    EXPECT_FALSE(errors.errors.empty());
}

TEST_F(FrameworkTextureCache, InstanceIsFoundAgainAndThePortIsReleasedWhenItGoes) {
    PPTextureManage& c = cache();
    // With the stored pointer gone, getInstance has to find the live component again.
    PPTextureManage::m_pContainer = nullptr;
    EXPECT_EQ(PPTextureManage::getInstance(), &c);

    world.Destroy(c.gameObject());
    frames(1);
    EXPECT_EQ(PPTextureManage::getInstance(), nullptr);
    // Leaves only the next call in the record. The port is back at its default, which writes calls
    // down as text and loads nothing.
    Ports::clearCalls();
    Ports::atlases().LoadAtlasSprite(kBalls);
    EXPECT_EQ(Ports::calls(),
              (std::vector<std::string>{"LoadAtlasSprite(" + std::string(kBalls) + ")"}));
}

} // namespace
