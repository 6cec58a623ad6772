// UI texts: filled through TextTarget, shrunk by best fit, aligned by the
// reading direction, drawn with their outline beneath.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/scene/TextTarget.h"
#include "engine/ui/Text.h"
#include "tests/ui/UITestSupport.h"

namespace {

using eng::ui::Text;

// Sets up one centred label per test and checks its text through the mesh it builds, the font size
// it settles on and its missing glyph count. Fonts must load before a label is measured, so SetUp
// loads them or skips the test. The language is shared by all texts, so it is set before and put
// back after each test.
class UIText : public uitest::UIWorld {
protected:
    void SetUp() override {
        std::string error;
        // Skipping returns from SetUp and keeps the test body from running; TearDown still runs.
        if (!eng::ui::TextResources::loadFonts(std::string(SW_ASSET_DIR) + "/Fonts", error))
            GTEST_SKIP() << "no fonts in the build: " << error;
        Text::setLanguage(1);
    }
    void TearDown() override { Text::setLanguage(1); }

    Text& label(float w, float h) {
        return node("Label", uitest::at(0, 0, w, h)).AddComponent<Text>();
    }
    // Horizontal extent of the letters, in the text's own space.
    static std::pair<float, float> inkX(const Text& t) {
        eng::ui::UIMesh mesh;
        t.buildMesh(mesh);
        // The limits start inverted so the first corner replaces both. An empty mesh returns them
        // as they are, which fails the edge checks made with them.
        float lo = 1e9f, hi = -1e9f;
        for (const auto& q : mesh)
            for (const auto& p : q.position) {
                lo = std::min(lo, p.x);
                hi = std::max(hi, p.x);
            }
        return {lo, hi};
    }
};

TEST_F(UIText, LocalisationFillsItThroughTextTarget) {
    Text& t = label(600, 100);
    eng::TextTarget& target = t;
    target.setText("Collect");
    EXPECT_EQ(t.text(), "Collect");
    eng::ui::UIMesh mesh;
    t.buildMesh(mesh);
    // One quad for each of the seven letters, as no outline or shadow is on.
    EXPECT_EQ(mesh.size(), 7u);
    for (const auto& q : mesh) EXPECT_NE(q.texture, nullptr);
}

TEST_F(UIText, BestFitShrinksALongTextIntoItsBox) {
    Text& t = label(300, 80);
    t.setText("Watch a video to collect ten times the reward");
    t.fontSize = 50;
    EXPECT_FALSE(t.fits());

    t.bestFit = true;
    t.minSize = 20;
    t.maxSize = 50;
    EXPECT_TRUE(t.fits());
    EXPECT_LT(t.resolvedFontSize(), 50);
    EXPECT_GE(t.resolvedFontSize(), 20);
    EXPECT_LE(t.preferredSize().y, 80.5f);

    t.setText("OK");
    // The size is worked out again for the new text, so the earlier shrinking must not stick.
    EXPECT_EQ(t.resolvedFontSize(), 50) << "a short text keeps the largest size";

    // Nothing fits in a sliver: the smallest size, reported as not fitting.
    t.setText("Watch a video to collect ten times the reward");
    t.rectTransform().setSizeDelta({40, 10});
    EXPECT_EQ(t.resolvedFontSize(), 20);
    EXPECT_FALSE(t.fits());
}

TEST_F(UIText, LeftAlignedReadsFromTheRightInArabic) {
    Text& t = label(800, 100);
    t.alignment = Text::Anchor::MiddleLeft;
    t.setText("123");
    auto [lo, hi] = inkX(t);
    // The box spans -400 to 400 around its centred pivot; 20 units are allowed between its edge
    // and the ink.
    EXPECT_LT(lo, -400 + 20);

    Text::setLanguage(7);
    t.setText("مرحبا");
    std::tie(lo, hi) = inkX(t);
    EXPECT_GT(hi, 400 - 20);
    EXPECT_GT(lo, 0) << "hugs the right edge";
    EXPECT_EQ(t.layout().missingGlyphs, 0);

    Text::setLanguage(0);
    t.setText("领取"); // "collect", from the game's text table
    EXPECT_EQ(t.layout().missingGlyphs, 0) << "Chinese draws from the CJK face";
}

TEST_F(UIText, OutlineAndShadowDrawBeneathInTheirOwnColours) {
    Text& t = label(600, 100);
    t.setText("Hi");
    t.setColor({1, 1, 0, 0.5f});
    t.outlineWidth = 3;
    t.outlineColor = {0, 0, 0, 1};
    t.shadow = true;
    t.shadowColor = {0, 0, 1, 1};
    eng::ui::UIMesh mesh;
    t.buildMesh(mesh);
    // Two letters in three layers: quads 0-1 are shadows, 2-3 outlines, 4-5 letters.
    ASSERT_EQ(mesh.size(), 6u);
    // Shadows first, then outlines, then the letters.
    EXPECT_TRUE(mesh[0].ownColor);
    EXPECT_EQ(mesh[0].color, (eng::Color{0, 0, 1, 1}));
    EXPECT_EQ(mesh[2].color, (eng::Color{0, 0, 0, 1}));
    EXPECT_FALSE(mesh[5].ownColor);

    // Drawn, an outline takes the text's alpha but not its yellow.
    uitest::RecordingSink sink;
    eng::ui::Canvas::drawAll(sink);
    ASSERT_EQ(sink.quads.size(), 6u);
    // The outline's alpha 1 is multiplied by the text's 0.5, while its black stays.
    EXPECT_EQ(sink.quads[2].color, (eng::Color{0, 0, 0, 0.5f}));
    EXPECT_EQ(sink.quads[5].color, (eng::Color{1, 1, 0, 0.5f}));
}

} // namespace
