// Rectangles from anchors, pivots and sizes; the canvas scaler on phones of
// different shapes.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/ui/UITestSupport.h"

namespace {

using eng::Rect;
using eng::Vec2;
using eng::ui::RectLayout;
using eng::ui::RectTransform;

// Places nodes on the fixture's 1080 x 1920 canvas and compares the resulting rectangles with
// values worked out by hand. A RectLayout lists lower anchor, upper anchor, pivot, size delta and
// anchored position, in that order. Local rectangles are measured from the node's pivot, world
// ones from the screen's lower left corner with y up. At the reference size canvas units equal
// pixels and the centre is (540, 960); the scaler tests change the screen, then run a frame before
// reading.
void expectNear(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
}

void expectRect(Rect got, Rect want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

class UILayout : public uitest::UIWorld {};

// A 1000 x 600 parent centred on the canvas; each child placed in it.
TEST_F(UILayout, AnchorsPivotsAndSizesGiveTheRectangle) {
    struct Case {
        const char* name;
        RectLayout layout;
        Vec2 localPosition; // in the parent, from its pivot
        Rect rect;          // in the child, from its pivot
    };
    // Size is the anchor span plus the size delta: with margins, 1000 - 40 by 600 - 20 gives 960 x
    // 580. Between spread anchors the pivot picks the point that the anchored position starts
    // from: along the bottom edge x is -500 + 0.5 * 1000 = 0 and y is -300 + 10 = -290.
    const Case cases[] = {
        {"point at centre", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {200, 100}, {0, 0}},
         {0, 0}, {-100, -50, 200, 100}},
        {"point at top-left, pivot top-left",
         {{0, 1}, {0, 1}, {0, 1}, {200, 100}, {10, -20}}, {-490, 280}, {0, -100, 200, 100}},
        {"point at bottom-right, pivot bottom-right",
         {{1, 0}, {1, 0}, {1, 0}, {100, 100}, {0, 0}}, {500, -300}, {-100, 0, 100, 100}},
        {"stretched with margins", {{0, 0}, {1, 1}, {.5f, .5f}, {-40, -20}, {0, 0}},
         {0, 0}, {-480, -290, 960, 580}},
        {"stretched along the bottom edge",
         {{0, 0}, {1, 0}, {.5f, 0}, {0, 80}, {0, 10}}, {0, -290}, {-500, 0, 1000, 80}},
        {"middle half, pivot bottom-left",
         {{.25f, .25f}, {.75f, .75f}, {0, 0}, {0, 0}, {0, 0}}, {-250, -150}, {0, 0, 500, 300}},
    };
    eng::GameObject& parent = node("Parent", uitest::at(0, 0, 1000, 600));
    for (const Case& c : cases) {
        eng::GameObject& child = node(parent, c.name, c.layout);
        const auto& rt = *child.GetComponent<RectTransform>();
        const eng::Vec3 p = child.transform().localPosition();
        expectNear({p.x, p.y}, c.localPosition, c.name);
        expectRect(rt.rect(), c.rect, c.name);
        // The canvas puts the parent's pivot at the screen centre.
        const auto corners = rt.worldCorners();
        expectNear(corners[0], {540 + c.localPosition.x + c.rect.x, 960 + c.localPosition.y + c.rect.y},
                   c.name);
        expectNear(corners[2], {540 + c.localPosition.x + c.rect.xMax(),
                                960 + c.localPosition.y + c.rect.yMax()},
                   c.name);
    }
}

TEST_F(UILayout, ChildrenFollowWhenTheParentChangesSize) {
    eng::GameObject& parent = node("Panel", uitest::at(0, 0, 400, 400));
    eng::GameObject& corner = node(parent, "Close", {{1, 1}, {1, 1}, {1, 1}, {50, 50}, {-10, -10}});
    eng::GameObject& body = node(parent, "Body", {{0, 0}, {1, 1}, {.5f, .5f}, {-20, -20}, {0, 0}});
    eng::GameObject& label = node(body, "Label", uitest::stretch());

    // No frame runs between this and the reads, so the new size has to reach children and
    // grandchildren without waiting for one.
    parent.GetComponent<RectTransform>()->setSizeDelta({800, 200});

    // The button's upper right corner is 10 inside the parent's (940, 1060), and its 50 x 50
    // extends left and down from there, hence the two 60s.
    expectRect(corner.GetComponent<RectTransform>()->worldBounds(), {540 + 400 - 60, 960 + 100 - 60, 50, 50},
               "corner button");
    expectRect(label.GetComponent<RectTransform>()->worldBounds(), {540 - 390, 960 - 90, 780, 180},
               "nested stretch");
}

TEST_F(UILayout, ALocalPositionWrittenFromOutsideBecomesTheAnchoredPosition) {
    // A move tween or a dialog parked out of sight writes the Transform.
    eng::GameObject& dialog = node("Dialog", {{0, 1}, {0, 1}, {0, 1}, {300, 200}, {0, 0}});
    auto& rt = *dialog.GetComponent<RectTransform>();
    const eng::Vec3 before = dialog.transform().localPosition();
    dialog.transform().setLocalPosition({before.x + 5000, before.y + 5000, 0});

    // The anchored position started at zero, so the shift is its whole value. If the write were
    // not taken over, the next layout pass could put the dialog back at its anchor.
    EXPECT_EQ(rt.anchoredPosition(), (Vec2{5000, 5000}));
    frame(); // a layout pass keeps it there
    EXPECT_NEAR(dialog.transform().localPosition().x, before.x + 5000, 0.01f);

    rt.setAnchoredPosition({0, 0}); // and moving it back works the usual way
    EXPECT_NEAR(dialog.transform().localPosition().x, before.x, 0.01f);
    EXPECT_NEAR(dialog.transform().localPosition().y, before.y, 0.01f);
}

TEST_F(UILayout, ScreenPointsMapIntoTurnedAndScaledNodes) {
    eng::GameObject& dial = node("Dial", uitest::at(100, 0, 200, 100));
    dial.transform().setLocalRotation(90);
    dial.transform().setLocalScale({2, 2, 1});
    auto& rt = *dial.GetComponent<RectTransform>();

    // The node's local +x now points up the screen, two pixels per unit.
    Vec2 local;
    // 150 pixels above the centre (640, 960), divided by the scale of 2, is 75 along local x.
    ASSERT_TRUE(rt.worldToLocal({640, 960 + 150}, local));
    expectNear(local, {75, 0}, "turned point");
    ASSERT_TRUE(rt.windowToLocal({640, 1920 - 1110}, local)); // as the finger reports it
    expectNear(local, {75, 0}, "finger point");
    // 190 up is local x 95, within the half width of 100. 150 to the right is local y -75, beyond
    // the half height of 50; with the turn ignored it would wrongly count as inside.
    EXPECT_TRUE(rt.containsWorldPoint({640, 960 + 190}));
    EXPECT_FALSE(rt.containsWorldPoint({640 + 150, 960}));

    // A zero scale has no inverse, so the mapping must report failure, and even the node's own
    // centre is not contained.
    dial.transform().setLocalScale({0, 0, 1});
    EXPECT_FALSE(rt.worldToLocal({640, 960}, local));
    EXPECT_FALSE(rt.containsWorldPoint({640, 960}));
}

TEST_F(UILayout, OffsetsMoveOneEdgeOnly) {
    eng::GameObject& bar = node("Bar", {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}});
    auto& rt = *bar.GetComponent<RectTransform>();
    // The minimum offset moves the left and bottom edges, the maximum one the right and top: x
    // runs from 20 to 1080 - 40, a width of 1080 - 60.
    rt.setOffsetMin({20, 30});
    rt.setOffsetMax({-40, -50});
    expectRect(rt.worldBounds(), {20, 30, 1080 - 60, 1920 - 80}, "inset");
    rt.setSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
    EXPECT_NEAR(rt.rect().width, 500, 0.01f);
}

// ---- canvas scaler ----------------------------------------------------------

class UICanvasScaler : public uitest::UIWorld {};

TEST_F(UICanvasScaler, ReferenceAndTallerScreens) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
        Vec2 canvasSize;
    };
    // Match 0 takes the screen-to-reference ratio of the widths, 1 that of the heights; canvas
    // size is screen size over scale. For 1080 x 2400 the ratios are 1 and 1.25, and half-way on a
    // log scale is sqrt(1.25), about 1.118, leaving about 966 x 2147 units.
    const Case cases[] = {
        {{1080, 1920}, 0.0f, 1.0f, {1080, 1920}},
        {{1080, 1920}, 0.5f, 1.0f, {1080, 1920}},
        {{540, 960}, 0.5f, 0.5f, {1080, 1920}},
        // A tall phone matched on width: the same 1080 across, more height.
        {{1080, 2400}, 0.0f, 1.0f, {1080, 2400}},
        // Matched half-way, on a log scale.
        {{1080, 2400}, 0.5f, std::sqrt(1.25f), {1080 / std::sqrt(1.25f), 2400 / std::sqrt(1.25f)}},
        // A tablet matched on height keeps 1920 units of height.
        {{1536, 2048}, 1.0f, 2048.0f / 1920.0f, {1536 * 1920.0f / 2048.0f, 1920}},
    };
    eng::GameObject& full = node("Background", uitest::stretch());
    for (const Case& c : cases) {
        eng::ui::Canvas::setScreenSize(c.screen);
        scaler->matchWidthOrHeight = c.match;
        frame();
        const std::string what = std::to_string(int(c.screen.x)) + "x" +
                                 std::to_string(int(c.screen.y)) + " match " +
                                 std::to_string(c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << what;
        expectNear(canvas->size(), c.canvasSize, what.c_str());
        // Whatever the scale, a full-screen panel covers exactly the screen.
        expectRect(full.GetComponent<RectTransform>()->worldBounds(), {0, 0, c.screen.x, c.screen.y},
                   what.c_str());
    }
}

TEST_F(UICanvasScaler, TopAnchoredBarStaysAtTheTopOfATallPhone) {
    eng::GameObject& top = node("TopBar", {{0, 1}, {1, 1}, {.5f, 1}, {0, 200}, {0, 0}});
    eng::ui::Canvas::setScreenSize({1080, 2400});
    frame();
    // The bar hangs from the top edge, from 2400 - 200 = 2200 up. Its 200 units are 200 pixels
    // only at scale 1, so this relies on the scaler's initial match following the width.
    expectRect(top.GetComponent<RectTransform>()->worldBounds(), {0, 2200, 1080, 200}, "top bar");
}

} // namespace
