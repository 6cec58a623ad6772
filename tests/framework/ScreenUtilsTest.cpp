// Screen classes, colours as hex digits and Bezier moves.

#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "game/framework/ScreenUtils.h"

using namespace CommonWorkFlow;

// The ratio is height over width. Outside the standard class the expected scale is 16/9 divided by
// that ratio: 1080 x 2340 gives 1.7778 / 2.1667 = 0.8205, and 1000 x 1700 gives 1.7778 / 1.7 =
// 1.0458. The last two sizes are no common shape and test where the classes part: 2.0 counts as
// Screen_2k and 1.7 as Screen_Pad.
TEST(ScreenUtilsTest, ScreenClassesAndFactoryScale) {
    struct Case {
        int w, h;
        ScreenType type;
        float scale;
    };
    for (Case c : {Case{1080, 1920, ScreenType::Screen_Standard, 1.0f},
                   Case{1080, 2340, ScreenType::Screen_2k, 0.8205f},
                   Case{1536, 2048, ScreenType::Screen_Pad, 1.3333f},
                   Case{1000, 2000, ScreenType::Screen_2k, 0.8889f},
                   Case{1000, 1700, ScreenType::Screen_Pad, 1.0458f}}) {
        const float r = static_cast<float>(c.h) / static_cast<float>(c.w);
        EXPECT_EQ(DeviceUtil::classify(r), c.type) << c.w << "x" << c.h;
        EXPECT_NEAR(DeviceUtil::screenScale(r, c.type), c.scale, 1e-4f) << c.w << "x" << c.h;
    }
}

// The window asked for is 540 x 960; the screen a phone gives is its own.
TEST(ScreenUtilsTest, RealScreensGetTheirClassWhateverWindowWasAskedFor) {
    struct Case {
        const char* screen;
        float w, h;
        ScreenType type;
        float scale;
    };
    const Case cases[] = {
        {"19.5:9 phone", 1080, 2340, ScreenType::Screen_2k, 0.8205f},
        {"20:9 phone", 1440, 3200, ScreenType::Screen_2k, 0.8f},
        {"16:9 phone", 720, 1280, ScreenType::Screen_Standard, 1.0f},
        {"4:3 tablet", 1536, 2048, ScreenType::Screen_Pad, 1.3333f},
        {"16:10 tablet", 1600, 2560, ScreenType::Screen_Pad, 1.1111f},
    };
    eng::AppConfig config;
    // Gives the test a world without opening a window.
    config.headless = true;
    eng::Application app(config);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // Must come before the component is added: the class is read straight afterwards, with no
        // frame in between.
        eng::ui::Canvas::setScreenSize({c.w, c.h});
        auto& device = app.world().CreateObject("start").AddComponent<DeviceUtil>();
        EXPECT_EQ(device.curScreenType, c.type);
        EXPECT_NEAR(device.getScreenScale(), c.scale, 1e-4f);
    }
    // The size is static and would leak into later tests, so it goes back to zero.
    eng::ui::Canvas::setScreenSize({0, 0});
}

TEST(ScreenUtilsTest, HexColours) {
    EXPECT_EQ(HexColor::ColorToHex(eng::Color::white()), "FFFFFFFF");
    // 0.294 * 255 is 74.97, which must round to 75, or 4B. Cutting it off would give 4A.
    EXPECT_EQ(HexColor::ColorToHex({0.294f, 0.294f, 0.294f, 1.0f}), "4B4B4BFF");
    // Small letters are read here, although IsHexColor below accepts capitals only. The digits 80
    // are 128 and cc is 204.
    const eng::Color c = HexColor::HexToColor("ff8000cc");
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_NEAR(c.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    EXPECT_NEAR(c.a, 204.0f / 255.0f, 1e-6f);
    EXPECT_TRUE(HexColor::IsHexColor("FFFFFFFF"));
    EXPECT_TRUE(HexColor::IsHexColor("0A1B2C3D"));
    // In turn: small letters, one digit short, one too many, letters past F, and nothing at all.
    for (const char* bad : {"ffffffff", "FFFFFFF", "FFFFFFFFF", "GGGGGGGG", ""})
        EXPECT_FALSE(HexColor::IsHexColor(bad)) << bad;
}

TEST(ScreenUtilsTest, CurvesHitTheirEnds) {
    const eng::Vec3 a{1, 2, 3}, b{5, 9, 3}, c{-4, 7, 3}, d{8, 8, 8};
    // Compared exactly, so that a finished move rests on its target and not just near it.
    EXPECT_EQ(BezierBase::Bezier3At(a, b, c, 0.0f), a);
    EXPECT_EQ(BezierBase::Bezier3At(a, b, c, 1.0f), c);
    EXPECT_EQ(BezierBase::Bezier4At(a, b, c, d, 1.0f), d);
    // Halfway, x is in the middle and y at the full jump height. The depth stays that of the
    // start, 5, although the end has 9.
    const eng::Vec3 mid = BezierBase::JumpAt({0, 0, 5}, {10, 0, 9}, 3.0f, 0.5f);
    EXPECT_FLOAT_EQ(mid.x, 5.0f);
    EXPECT_FLOAT_EQ(mid.y, 3.0f);
    EXPECT_FLOAT_EQ(mid.z, 5.0f);
    // A horizontal move bulges upwards whichever way it runs.
    EXPECT_NEAR(BezierBase::CaculateTopPoint({0, 0, 0}, {10, 0, 0}, 4.0f, 90.0f).y, 4.0f, 1e-4f);
    // Turning the direction of travel by 90 degrees the same way each time would put this point at
    // -4.
    EXPECT_NEAR(BezierBase::CaculateTopPoint({10, 0, 0}, {0, 0, 0}, 4.0f, 90.0f).y, 4.0f, 1e-4f);
}

TEST(ScreenUtilsTest, MoveArrivesAndCallsBackOnce) {
    // Engine time is static, so time left over from earlier tests is cleared before the world is
    // made.
    eng::Time::reset();
    eng::World world;
    auto& obj = world.CreateObject("coin");
    auto& bz = obj.AddComponent<BezierBase>();
    bz.jumpHeight = 2;
    bz.moveSpeed = 6.0f; // 6 units in 1 s
    int calls = 0;
    bz.InitEmit({0, 0, 0}, {6, 0, 0}, [&] { ++calls; });
    // Half a second, the middle of the move, where the arc is at its widest.
    for (int i = 0; i < 30; ++i) world.frame(1.0f / 60.0f);
    EXPECT_GT(obj.transform().localPosition().y, 0.5f); // on the arc, not the chord
    // Seventy frames by now, about 1.17 s, so some frames run after the arrival and would show a
    // callback made twice.
    for (int i = 0; i < 40; ++i) world.frame(1.0f / 60.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(bz.BezierOver());
    EXPECT_EQ(obj.transform().localPosition(), (eng::Vec3{6, 0, 0}));

    // Start and end are the same, so the move has no length and no duration. It must still finish,
    // with its callback made by the next frame.
    bz.InitEmit({1, 1, 0}, {1, 1, 0}, [&] { ++calls; }); // nowhere to go
    world.frame(1.0f / 60.0f);
    EXPECT_EQ(calls, 2);
}
