// The atlas pipeline: sw_atlaspack packs a folder of SVGs, SpriteAtlas finds
// the sprites, and scene files draw them through Camera and SpriteRenderer.

#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/render/RenderTestSupport.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

namespace {
using namespace rendertest;
namespace fs = std::filesystem;

const fs::path kArt = fs::path(SW_TEST_DATA_DIR) / "render" / "atlas";

// The test atlas packed once into <root>/Atlases/Test, with root as the
// resource root while the suite runs.
struct PackedRoot {
    // Only records the tool's status, since a constructor cannot use the ASSERT macros; the
    // fixtures check it afterwards. The cache is cleared after the root changes, so that no atlas
    // found under the old root answers for the new one.
    PackedRoot() {
        status = runTool(kArt.string() + " " + (root / "Atlases/Test").string());
        oldRoot = eng::Resources::root();
        eng::Resources::setRoot(root.path());
        eng::SpriteAtlas::clearCache();
    }
    // Runs before the root member deletes its folder. Clearing the cache keeps later tests from
    // finding sprites of an atlas whose files are gone.
    ~PackedRoot() {
        eng::Resources::setRoot(oldRoot);
        eng::SpriteAtlas::clearCache();
    }
    engtest::TempDir root;
    fs::path oldRoot;
    int status = -1;
};

// ---- the tool -----------------------------------------------------------------

class RenderAtlasTool : public ::testing::Test {
protected:
    // A skip in SetUp also keeps the test body from running, so the tests can call the tool
    // without checking for it.
    void SetUp() override {
        if (!fs::exists(atlasTool())) GTEST_SKIP() << "sw_atlaspack is not built";
    }
    engtest::TempDir out;
};

TEST_F(RenderAtlasTool, PacksEverySvgWithItsSidecar) {
    // The second argument is a path without extension: the tool writes Test.json and Test.png from
    // it.
    ASSERT_EQ(runTool(kArt.string() + " " + (out / "Test").string()), 0);
    auto atlas = eng::SpriteAtlas::load(out / "Test.json");
    ASSERT_TRUE(atlas);
    // The names come back in alphabetical order, which the comparison relies on.
    EXPECT_EQ(atlas->spriteNames(), (std::vector<std::string>{"half_blue", "panel", "red"}));

    // Sizes, pivot and border are in the terms of the packed sprite: whole pixels for size and
    // border, fractions for the pivot. A pivot of (0, 1) is the top-left corner, so y counts
    // upwards here although the rows of the image count downwards.
    struct Want {
        const char* name;
        int w, h;
        eng::Vec2 pivot;
        eng::SpriteBorder border;
    };
    const Want wants[] = {
        {"red", 20, 10, {0.5f, 0.5f}, {}},
        {"half_blue", 10, 10, {0.5f, 0.5f}, {}},
        // No width or height in the file: the viewBox gives the size.
        {"panel", 30, 24, {0.0f, 1.0f}, {4, 5, 6, 7}},
    };
    const auto& tex = *atlas->texture();
    std::vector<const eng::Sprite*> all;
    for (const Want& w : wants) {
        const eng::Sprite* s = atlas->find(w.name);
        ASSERT_NE(s, nullptr) << w.name;
        EXPECT_EQ(s->width, w.w) << w.name;
        EXPECT_EQ(s->height, w.h) << w.name;
        EXPECT_EQ(s->pivot, w.pivot) << w.name;
        EXPECT_EQ(s->border, w.border) << w.name;
        // 100 pixels make one world unit, so the 20 px wide red sprite is 0.2 units wide.
        EXPECT_FLOAT_EQ(s->size().x, w.w / 100.0f) << w.name;
        EXPECT_GE(s->x, 0);
        EXPECT_GE(s->y, 0);
        EXPECT_LE(s->x + s->width, tex.width());
        EXPECT_LE(s->y + s->height, tex.height());
        // The image's top row is v = 0: a sprite's bottom edge has the larger v.
        EXPECT_FLOAT_EQ(s->uv.v0, static_cast<float>(s->y + s->height) / tex.height());
        EXPECT_FLOAT_EQ(s->uv.u1, static_cast<float>(s->x + s->width) / tex.width());
        all.push_back(s);
    }
    // Starting j at i + 1 compares each pair once and never a sprite with itself.
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            const auto* a = all[i];
            const auto* b = all[j];
            // Two rectangles are apart if, on either axis, one ends no later than the other
            // begins. Sprites may touch: one spanning x 0 to 20 and one starting at 20 pass.
            const bool apart = a->x + a->width <= b->x || b->x + b->width <= a->x ||
                               a->y + a->height <= b->y || b->y + b->height <= a->y;
            EXPECT_TRUE(apart) << a->name << " overlaps " << b->name;
        }
}

TEST_F(RenderAtlasTool, PngHoldsPremultipliedRgba) {
    ASSERT_EQ(runTool(kArt.string() + " " + (out / "Test").string()), 0);
    // Loaded without the .json extension here, and with it in the test above; both forms must
    // work.
    auto atlas = eng::SpriteAtlas::load(out / "Test");
    ASSERT_TRUE(atlas);
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load((out / "Test.png").c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    const std::vector<std::uint8_t> rgba(px, px + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(px);
    // Samples the middle pixel, well away from the antialiased edges. The name must be in the
    // atlas, as the lookup is not checked.
    const auto centre = [&](const char* name) {
        const eng::Sprite* s = atlas->find(name);
        return at(rgba, w, s->x + s->width / 2, s->y + s->height / 2);
    };
    EXPECT_TRUE(near(centre("red"), {255, 0, 0, 255}, 0));
    // Half-transparent blue is stored as 128, not 255, because the colour is already multiplied by
    // alpha. Half of 255 is 127.5, so a tolerance of 1 lets it round either way; the opaque
    // colours must match exactly.
    EXPECT_TRUE(near(centre("half_blue"), {0, 0, 128, 128}, 1));
    EXPECT_TRUE(near(centre("panel"), {0x20, 0xC0, 0x40, 255}, 0));
    const eng::Sprite* panel = atlas->find("panel");
    // Two rows below the panel's top edge, inside its dark band. This also shows that the sprite
    // is not packed upside down.
    EXPECT_TRUE(near(at(rgba, w, panel->x + 15, panel->y + 2), {0x10, 0x60, 0x20, 255}, 0));
}

TEST_F(RenderAtlasTool, ScaleOptionScalesSizesAndBorders) {
    ASSERT_EQ(runTool("--scale 2 " + kArt.string() + " " + (out / "Big").string()), 0);
    auto atlas = eng::SpriteAtlas::load(out / "Big.json");
    ASSERT_TRUE(atlas);
    const eng::Sprite* panel = atlas->find("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->width, 60);
    EXPECT_EQ(panel->height, 48);
    // Borders are measured in packed pixels, so they must grow with the sprite: 4, 5, 6, 7 at
    // scale 2 become 8, 10, 12, 14.
    EXPECT_EQ(panel->border, (eng::SpriteBorder{8, 10, 12, 14}));
}

TEST_F(RenderAtlasTool, ASpriteThatDoesNotReadIsLeftOutWithItsFileAndKey) {
    ASSERT_EQ(runTool(kArt.string() + " " + (out / "Test").string()), 0);
    auto index = nlohmann::json::parse(*eng::Resources::readFile(out / "Test.json"));
    // Each edit breaks one key of one sprite and leaves half_blue as it was, so that a bad entry
    // can be seen not to cost the atlas its good ones.
    index["sprites"]["red"]["rect"] = {0, 0, "4", 4};
    index["sprites"]["panel"]["pivot"] = "centre";
    // The stream is a temporary that closes at the end of the statement, so the load below reads
    // the complete file.
    std::ofstream(out / "Test.json") << index.dump();
    engtest::LogCapture capture;
    auto atlas = eng::SpriteAtlas::load(out / "Test.json");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->spriteNames(), (std::vector<std::string>{"half_blue"}));
    // Exactly two: one per broken sprite and none for half_blue. It is an ASSERT because the next
    // checks index into the list.
    ASSERT_EQ(capture.errors.size(), 2u);
    const std::string file = (out / "Test.json").string();
    // The errors come in name order, panel before red, not in the order of the edits above. Each
    // gives the file, the sprite, the key, the form expected and the value found.
    EXPECT_EQ(capture.errors[0],
              file + ": sprite 'panel', key 'pivot': expected [x, y], got \"centre\"");
    EXPECT_EQ(capture.errors[1], file + ": sprite 'red', key 'rect': expected [x, y, width, "
                                        "height] in whole pixels, got [0,0,\"4\",4]");
}

TEST_F(RenderAtlasTool, EmptyFolderGivesAnEmptyAtlasAndBadInputFails) {
    fs::create_directories(out / "empty");
    // A folder without SVGs is not an error: the tool succeeds and its index loads as an atlas
    // with no sprites.
    ASSERT_EQ(runTool((out / "empty").string() + " " + (out / "Empty").string()), 0);
    auto empty = eng::SpriteAtlas::load(out / "Empty.json");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->spriteNames().empty());

    EXPECT_NE(runTool((out / "absent").string() + " " + (out / "Absent").string()), 0);

    fs::create_directories(out / "bad");
    std::ofstream(out / "bad" / "broken.svg") << "this is not svg";
    EXPECT_NE(runTool((out / "bad").string() + " " + (out / "Bad").string()), 0);
    // Replaces the broken drawing with a valid one, so the second failure can only come from the
    // sidecar, whose border has two numbers instead of four.
    std::ofstream(out / "bad" / "broken.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)";
    std::ofstream(out / "bad" / "broken.json") << R"({"border": [1, 2]})";
    EXPECT_NE(runTool((out / "bad").string() + " " + (out / "Bad").string()), 0);
}

// ---- lookup ---------------------------------------------------------------------

class RenderAtlasLookup : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(atlasTool())) GTEST_SKIP() << "sw_atlaspack is not built";
        // Each test packs afresh and gets its own root, so nothing one test loads can satisfy a
        // lookup in the next.
        packed = std::make_unique<PackedRoot>();
        ASSERT_EQ(packed->status, 0);
    }
    // Puts the old resource root back. It is harmless after a skip, when packed is still null.
    void TearDown() override { packed.reset(); }
    std::unique_ptr<PackedRoot> packed;
};

TEST_F(RenderAtlasLookup, FindsByAtlasAndBareName) {
    // Starts before the first lookup, so that the final check covers all of them: a successful
    // search must log nothing, not even the bare name, which has no atlas to go by.
    LogCapture logs;
    const eng::Sprite* byAtlas = eng::SpriteAtlas::findSprite("Test/panel");
    ASSERT_NE(byAtlas, nullptr);
    EXPECT_EQ(byAtlas->border, (eng::SpriteBorder{4, 5, 6, 7}));
    // Compares pointers: both spellings must lead to the same cached sprite, not to two equal
    // ones.
    EXPECT_EQ(eng::SpriteAtlas::findSprite("panel"), byAtlas);
    EXPECT_EQ(eng::SpriteAtlas::named("Test").get(), eng::SpriteAtlas::named("Test").get());
    EXPECT_TRUE(logs.messages.empty());
}

TEST_F(RenderAtlasLookup, MissingSpritesAreNullAndReported) {
    // The second field is the part the log has to name. For NoAtlas/red that is the atlas, since
    // the search fails before it gets to the sprite.
    struct Case {
        const char* reference;
        const char* reported;
    };
    const Case cases[] = {
        {"Test/nope", "nope"},
        {"nope_either", "nope_either"},
        {"NoAtlas/red", "NoAtlas"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a message from an earlier one cannot pass for this one.
        LogCapture logs;
        EXPECT_EQ(eng::SpriteAtlas::findSprite(c.reference), nullptr) << c.reference;
        EXPECT_TRUE(logs.saw(c.reported)) << c.reference;
    }
}

TEST_F(RenderAtlasLookup, SceneFieldsConfigureTheComponents) {
    // The component types must be registered and the sorting layers defined before the scene is
    // built, because the document refers to both by name.
    eng::registerRenderComponents();
    eng::SortingLayer::define({"Back", "Default", "Front"});
    const auto doc = nlohmann::json::parse(R"({"objects": [
      {"name": "Cam", "components": [{"type": "Camera", "fields": {
         "orthographicSize": 3, "depth": 2, "backgroundColor": "#336699",
         "clearFlags": "Nothing", "cullingMask": [0, 5], "viewport": [0, 0.5, 1, 0.5]}}]},
      {"name": "Spr", "components": [{"type": "SpriteRenderer", "fields": {
         "sprite": "Test/red", "color": [1, 0.5, 0, 0.25], "flipX": true,
         "sortingLayer": "Front", "orderInLayer": 7, "material": "Grey", "layer": 4}}]}
    ]})");
    eng::World world;
    std::string error;
    ASSERT_TRUE(eng::SceneFile::buildFromJson(doc, world.activeScene(), error)) << error;

    const auto* cam = world.Find("Cam")->GetComponent<eng::Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->orthographicSize(), 3);
    EXPECT_EQ(cam->depth(), 2);
    EXPECT_EQ(cam->backgroundColor(), eng::Color::bytes(0x33, 0x66, 0x99));
    EXPECT_FALSE(cam->clears());
    // The document lists layer numbers, and they arrive as a mask with one bit for each.
    EXPECT_EQ(cam->cullingMask(), eng::layerBit(0) | eng::layerBit(5));
    EXPECT_EQ(cam->viewport(), (eng::Rect{0, 0.5f, 1, 0.5f}));

    const auto* spr = world.Find("Spr")->GetComponent<eng::SpriteRenderer>();
    ASSERT_NE(spr, nullptr);
    ASSERT_NE(spr->sprite(), nullptr);
    EXPECT_EQ(spr->sprite()->name, "red");
    EXPECT_EQ(spr->color(), (eng::Color{1, 0.5f, 0, 0.25f}));
    EXPECT_TRUE(spr->flipX());
    EXPECT_FALSE(spr->flipY());
    // Front is third in the list but its value is 1, not its index 2: Default, the second entry,
    // stands at 0.
    EXPECT_EQ(spr->sortingLayer(), 1);
    EXPECT_EQ(spr->orderInLayer(), 7);
    EXPECT_EQ(spr->material(), &eng::Material::grey());
    EXPECT_EQ(spr->layer(), 4);
    // The layer list is global, so it is cut back to Default for the tests that follow.
    eng::SortingLayer::define({"Default"});
}

// ---- drawing the world ------------------------------------------------------------

class RenderWorld : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // A skip inside the base SetUp returns only from that function. Without this line the rest
        // would run and create a render target with no context.
        if (IsSkipped()) return;
        if (!fs::exists(atlasTool())) GTEST_SKIP() << "sw_atlaspack is not built";
        packed = std::make_unique<PackedRoot>();
        ASSERT_EQ(packed->status, 0);
        target = eng::RenderTarget::create(100, 100);
        // Half height 0.5: one world unit is the target's 100 pixels.
        camera = &world.CreateObject("Camera").AddComponent<eng::Camera>();
        camera->setOrthographicSize(0.5f);
        camera->setTargetTexture(target);
    }
    void TearDown() override {
        packed.reset();
        GLTest::TearDown();
    }
    // Names the object after the sprite and looks the sprite up by bare name. The world owns the
    // component, so the reference is good only as long as its object lives.
    eng::SpriteRenderer& addSprite(const char* ref, eng::Vec3 position) {
        auto& o = world.CreateObject(ref);
        o.transform().setLocalPosition(position);
        auto& s = o.AddComponent<eng::SpriteRenderer>();
        s.setSprite(eng::SpriteAtlas::findSprite(ref));
        return s;
    }
    // The camera draws into the 100 x 100 target, so the pixels are read from there and the 64 x
    // 64 passed here does not affect them.
    std::vector<std::uint8_t> draw() {
        renderer->renderWorld(world, 64, 64);
        return target->readPixels();
    }

    std::unique_ptr<PackedRoot> packed;
    eng::World world;
    std::shared_ptr<eng::RenderTarget> target;
    eng::Camera* camera = nullptr;
};

TEST_F(RenderWorld, SpriteSizeAndPivotFromTheAtlas) {
    // red: 20 x 10 px about its centre, at world (0.2, 0): pixels 60..80, rows 45..55.
    addSprite("red", {0.2f, 0, 0});
    const auto px = draw();
    // This point and the next lie just inside opposite corners of the sprite; the four after them
    // lie just outside its four sides, so an error of a few pixels in size or pivot fails.
    EXPECT_TRUE(near(at(px, 100, 62, 47), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(px, 100, 78, 53), {255, 0, 0, 255}));
    for (auto [x, y] : {std::pair{57, 50}, std::pair{83, 50}, std::pair{70, 42}, std::pair{70, 58}})
        EXPECT_TRUE(near(at(px, 100, x, y), {0, 0, 0, 255})) << x << "," << y;
    // Where the camera says the sprite's centre is, the sprite is.
    const eng::Vec2 p = camera->worldToScreen({0.2f, 0}, 0, 0);
    EXPECT_TRUE(near(at(px, 100, static_cast<int>(p.x), static_cast<int>(p.y)), {255, 0, 0, 255}));
    const eng::Vec2 back = camera->screenToWorld(p, 0, 0);
    EXPECT_NEAR(back.x, 0.2f, 1e-5f);
    EXPECT_NEAR(back.y, 0.0f, 1e-5f);
}

TEST_F(RenderWorld, FlipMirrorsAboutThePivot) {
    // panel (30 x 24 px, a dark band along its top) has its pivot at the
    // top-left: unflipped it hangs right of and below the object.
    auto& panel = addSprite("panel", {0, 0, 0});
    const Rgba green{0x20, 0xC0, 0x40, 255}, band{0x10, 0x60, 0x20, 255};
    auto px = draw();
    // The object is at pixel (50, 50), so the panel covers columns 50 to 80 and rows 50 to 74, and
    // row 52 is in its band.
    EXPECT_TRUE(near(at(px, 100, 65, 52), band));
    EXPECT_TRUE(near(at(px, 100, 65, 65), green));
    EXPECT_TRUE(near(at(px, 100, 35, 60), {0, 0, 0, 255}));
    // The mirror line is the pivot, not the middle of the sprite, so the panel moves from columns
    // 50 to 80 over to 20 to 50.
    panel.setFlipX(true);
    px = draw();
    EXPECT_TRUE(near(at(px, 100, 35, 52), band));
    EXPECT_TRUE(near(at(px, 100, 65, 60), {0, 0, 0, 255}));
    // Flipped in y too: above the object, the band now at the bottom.
    panel.setFlipY(true);
    // Now rows 26 to 50, with the band next to the object: row 48 is band and row 35 is body.
    px = draw();
    EXPECT_TRUE(near(at(px, 100, 35, 48), band));
    EXPECT_TRUE(near(at(px, 100, 35, 35), green));
    EXPECT_TRUE(near(at(px, 100, 35, 60), {0, 0, 0, 255}));
}

TEST_F(RenderWorld, InactiveAndDisabledDrawNothingAndZOrders) {
    // Blue comes first in the tree but is nearer, so it is drawn over red.
    auto& blue = addSprite("half_blue", {0, 0, 0});
    auto& red = addSprite("red", {0, 0, 1});
    auto px = draw();
    // Blue at alpha 128 lets about half of the red through, giving 128 of each. Drawn the other
    // way round, opaque red would hide the blue completely.
    EXPECT_TRUE(near(at(px, 100, 50, 50), {128, 0, 128, 255}));
    // The two sprites are hidden in different ways, one by disabling the component and one by
    // deactivating its object, and both have to work.
    blue.setEnabled(false);
    px = draw();
    EXPECT_TRUE(near(at(px, 100, 50, 50), {255, 0, 0, 255}));
    red.gameObject().SetActive(false);
    px = draw();
    EXPECT_TRUE(near(at(px, 100, 50, 50), {0, 0, 0, 255}));
    // Zero submissions shows that hidden sprites never reach the renderer, rather than being drawn
    // and not seen.
    EXPECT_EQ(renderer->stats().submissions, 0);
}

} // namespace
