// Line breaking, alignment, best fit and the extra quads of outlines and
// shadows. Box widths are derived from measured text, so the cases hold for
// any font metrics.

#include "TextTestSupport.h"

#include <cmath>

using namespace eng::text;
using namespace texttest;

namespace {

LayoutOptions optionsFor(int language, int size = 40) {
    LayoutOptions o;
    o.language = language;
    o.fontSize = size;
    return o;
}

// Sets no box width, so the result is the text's own measured width. Cases build their boxes from
// it instead of fixed pixel numbers.
float widthOf(std::string_view text, int language, int size = 40) {
    GlyphAtlas atlas;
    return layout(fonts(), atlas, text, optionsFor(language, size)).width;
}

// Lines hold byte ranges and not copies, so the text passed here must be the very string that was
// laid out.
std::vector<std::string> linesOf(std::string_view text, const TextLayout& t) {
    std::vector<std::string> out;
    for (const auto& l : t.lines)
        out.push_back(lineText(text, l));
    return out;
}

} // namespace

TEST(TextLayout, WrapsOnlyWhereALineMayBreak) {
    // Each box ends at a point where a plain cut would be wrong, so the break has to move back.
    // "Super-E" fits but "Super-Eis" does not, and the break goes to the hyphen. With 恭喜升级 the box
    // is full just before ！, which may not start a line, so 级 moves down with it. In French the
    // space before ! holds, and "niveau !" goes down whole.
    const struct {
        const char* name;
        int language;
        const char* text;
        const char* widest; // the box is just wider than this
        std::vector<std::string> lines;
    } cases[] = {
        {"at a space",
         English,
         "Can't wait? Rate us!",
         "Can't wait? R",
         {"Can't wait?", "Rate us!"}},
        {"after a hyphen", German, "Super-Eis", "Super-E", {"Super-", "Eis"}},
        {"between CJK characters",
         Chinese,
         "这是给你工厂的奖励",
         "这是给你",
         {"这是给你", "工厂的奖", "励"}},
        {"not before closing punctuation",
         Chinese,
         "恭喜升级！这是",
         "恭喜升级",
         {"恭喜升", "级！这是"}},
        {"not at a space before !",
         French,
         "Nouveau niveau !",
         "Nouveau niveau",
         {"Nouveau", "niveau !"}},
        {"Arabic at a space", Arabic, "مستوى جديد!", "مستوى", {"مستوى", "جديد!"}},
        {"at a new line", English, "Lv.\nMAX", nullptr, {"Lv.", "MAX"}},
    };
    for (const auto& c : cases) {
        GlyphAtlas atlas;
        auto o = optionsFor(c.language);
        // The half pixel lets the measured text itself fit in spite of rounding, yet is too little
        // for another character. A null widest leaves the box width at its default, so the break
        // comes from the newline alone.
        if (c.widest) o.boxWidth = widthOf(c.widest, c.language) + 0.5f;
        const auto t = layout(fonts(), atlas, c.text, o);
        EXPECT_EQ(linesOf(c.text, t), c.lines) << c.name;
        EXPECT_TRUE(t.fits) << c.name;
        if (c.widest) {
            for (const auto& l : t.lines)
                EXPECT_LE(l.width, o.boxWidth) << c.name;
        }
    }
}

TEST(TextLayout, AWordWiderThanTheBoxIsCutAndReportedAsNotFitting) {
    GlyphAtlas atlas;
    auto o = optionsFor(German);
    // Room for four letters and no break point in the word, so the cut has to fall between
    // letters, right after "Verb".
    o.boxWidth = widthOf("Verb", German) + 0.5f;
    const auto t = layout(fonts(), atlas, "Verbessern", o);
    EXPECT_FALSE(t.fits);
    ASSERT_GE(t.lines.size(), 2u);
    EXPECT_EQ(lineText("Verbessern", t.lines[0]), "Verb");
    // The pieces stay within the box even though fits is false: the flag tells that a word was
    // cut, not that a line sticks out.
    for (const auto& l : t.lines)
        EXPECT_LE(l.width, o.boxWidth);

    // Without wrapping the word may not be cut either, so it stays on one line that is too wide,
    // and fits is false for that reason.
    o.wrap = false;
    const auto one = layout(fonts(), atlas, "Verbessern", o);
    EXPECT_EQ(one.lines.size(), 1u);
    EXPECT_FALSE(one.fits);
}

TEST(TextLayout, AlignsEachLineAndTheBlockInTheBox) {
    const float W = 500, H = 300;
    const struct {
        HAlign h;
        VAlign v;
        int language;
        float xFactor;   // line x = xFactor * (W - line width)
        float topFactor; // block top = topFactor * (H - block height)
    } cases[] = {
        {HAlign::Left, VAlign::Top, English, 0, 0},
        {HAlign::Center, VAlign::Middle, English, 0.5f, 0.5f},
        {HAlign::Right, VAlign::Bottom, English, 1, 1},
        {HAlign::Start, VAlign::Top, English, 0, 0},
        {HAlign::End, VAlign::Top, English, 1, 0},
        {HAlign::Start, VAlign::Bottom, Arabic, 1, 1},
        {HAlign::End, VAlign::Middle, Arabic, 0, 0.5f},
    };
    for (const auto& c : cases) {
        GlyphAtlas atlas;
        auto o = optionsFor(c.language);
        o.boxWidth = W;
        o.boxHeight = H;
        o.hAlign = c.h;
        o.vAlign = c.v;
        const std::string text = c.language == Arabic ? "المستوى\nترقية" : "Lv.\nUpgrade";
        const auto t = layout(fonts(), atlas, text, o);
        ASSERT_EQ(t.lines.size(), 2u);
        // With equal widths, aligning each line and aligning the block as a whole would give the
        // same x, and the checks below would prove less.
        EXPECT_NE(t.lines[0].width, t.lines[1].width);
        const auto where = "case h=" + std::to_string(int(c.h)) + " v=" + std::to_string(int(c.v)) +
                           " language " + std::to_string(c.language);
        for (const auto& l : t.lines)
            EXPECT_NEAR(l.x, c.xFactor * (W - l.width), 0.01f) << where;
        EXPECT_NEAR(t.top, c.topFactor * (H - t.height), 0.01f) << where;
        // Glyphs stay on their line's extent.
        for (const auto& g : t.glyphs) {
            // A glyph's line is an index into lines, and its x is measured in the box like the
            // line's x, so the two compare directly.
            const auto& l = t.lines[g.line];
            EXPECT_GE(g.x + 0.01f, l.x) << where;
            EXPECT_LE(g.x + g.advance, l.x + l.width + 0.01f) << where;
        }
    }
}

TEST(TextLayout, LineSpacingScalesTheDistanceBetweenBaselines) {
    GlyphAtlas atlas;
    auto o = optionsFor(English);
    const auto single = layout(fonts(), atlas, "Lv.\nMAX\nFree", o);
    o.lineSpacing = 1.5f;
    const auto wide = layout(fonts(), atlas, "Lv.\nMAX\nFree", o);
    ASSERT_EQ(single.lines.size(), 3u);
    ASSERT_EQ(wide.lines.size(), 3u);
    // From the first to the third baseline there are two line steps. If they add up to 100 at
    // single spacing, 150 is expected at 1.5.
    const float step = single.lines[2].baseline - single.lines[0].baseline;
    const float wideStep = wide.lines[2].baseline - wide.lines[0].baseline;
    EXPECT_GT(step, o.fontSize);
    // Baselines sit on whole pixels: each may move by half a pixel.
    EXPECT_NEAR(wideStep, 1.5f * step, 1.0f);
    // The block grows by as much as the baselines spread, so the extra spacing lies between lines
    // and adds nothing above the first or below the last.
    EXPECT_NEAR(wide.height - single.height, wideStep - step, 1.0f);
}

TEST(TextLayout, BestFitShrinksALongTextIntoTheBoxButNotBelowTheMinimum) {
    GlyphAtlas atlas;
    const std::string german = tableText(127, German);
    auto o = optionsFor(German);
    o.boxWidth = 420;
    o.boxHeight = 300;
    o.bestFit = true;
    o.minSize = 28;
    o.maxSize = 72;
    const auto t = layout(fonts(), atlas, german, o);
    EXPECT_TRUE(t.fits);
    EXPECT_GE(t.fontSize, 28);
    // Staying below maxSize shows that the text really had to shrink; otherwise the case would
    // pass without testing the search.
    EXPECT_LT(t.fontSize, 72);
    EXPECT_LE(t.height, o.boxHeight);
    for (const auto& l : t.lines)
        EXPECT_LE(l.width, o.boxWidth);
    // The largest size that fits: one pixel more does not.
    auto bigger = o;
    // Best fit must be off here, so that fontSize is used as given and not searched for again.
    bigger.bestFit = false;
    bigger.fontSize = t.fontSize + 1;
    EXPECT_FALSE(layout(fonts(), atlas, german, bigger).fits);

    // A box too small for anything stops at the minimum and says so.
    o.boxWidth = 120;
    o.boxHeight = 40;
    const auto tiny = layout(fonts(), atlas, german, o);
    EXPECT_EQ(tiny.fontSize, 28);
    EXPECT_FALSE(tiny.fits);

    // A short text keeps the largest size; one line shrinks to the width.
    o.boxWidth = 320;
    o.boxHeight = 260;
    EXPECT_EQ(layout(fonts(), atlas, "MAX", o).fontSize, 72);
    // With wrapping off and the height at 0, the width decides: the size found keeps the line
    // within 320, and the same text one size larger goes past it.
    o.wrap = false;
    o.boxHeight = 0;
    const auto line = layout(fonts(), atlas, tableText(2, German), o);
    EXPECT_EQ(line.lines.size(), 1u);
    EXPECT_LE(line.width, 320.0f);
    EXPECT_GT(
        layout(fonts(), atlas, tableText(2, German), optionsFor(German, line.fontSize + 1)).width,
        320.0f);
}

TEST(TextLayout, OutlineAndShadowAddQuadsBeneathTheFill) {
    GlyphAtlas atlas;
    auto o = optionsFor(English);
    const auto plain = layout(fonts(), atlas, "Lv. 5", o);
    o.outline = 3;
    o.shadow = true;
    o.shadowX = 2;
    o.shadowY = 4;
    const auto t = layout(fonts(), atlas, "Lv. 5", o);
    // The plain layout gives the count of one layer. "Lv. 5" has four inked glyphs, so the
    // decorated one has 12 quads: shadows at 0 to 3, outlines at 4 to 7 and fills at 8 to 11, each
    // layer in the same glyph order.
    const std::size_t n = plain.quads.size();
    ASSERT_EQ(n, 4u); // the space draws nothing
    ASSERT_EQ(t.quads.size(), 3 * n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto& shadow = t.quads[i];
        const auto& ring = t.quads[n + i];
        const auto& fill = t.quads[2 * n + i];
        EXPECT_EQ(shadow.layer, QuadLayer::Shadow);
        EXPECT_EQ(ring.layer, QuadLayer::Outline);
        EXPECT_EQ(fill.layer, QuadLayer::Fill);
        // Turning on the outline and shadow must not move the letters themselves.
        EXPECT_EQ(fill.x0, plain.quads[i].x0);
        EXPECT_EQ(fill.y0, plain.quads[i].y0);
        // The outline is 3 wide, but only 2 is demanded on each side, which leaves a pixel for
        // rounding.
        EXPECT_LE(ring.x0, fill.x0 - 2);
        EXPECT_GE(ring.x1, fill.x1 + 2);
        EXPECT_LE(ring.y0, fill.y0 - 2);
        EXPECT_GE(ring.y1, fill.y1 + 2);
        // The shadow is offset from the outlined shape and not from the fill, so it starts at
        // ring.x0 + 2 and ring.y0 + 4.
        EXPECT_EQ(shadow.x0, ring.x0 + 2);
        EXPECT_EQ(shadow.y0, ring.y0 + 4);
    }
}

TEST(TextLayout, EmptyAndBlankTextsHaveNoInk) {
    GlyphAtlas atlas;
    const auto empty = layout(fonts(), atlas, "", optionsFor(English));
    // An empty string gives no line at all, not one blank line, so code that reads lines[0] has to
    // check first.
    EXPECT_TRUE(empty.lines.empty());
    EXPECT_TRUE(empty.quads.empty());
    EXPECT_EQ(empty.height, 0.0f);

    auto o = optionsFor(English);
    o.boxWidth = 200;
    o.hAlign = HAlign::Right;
    const auto blank = layout(fonts(), atlas, "Price ", o);
    ASSERT_EQ(blank.lines.size(), 1u);
    // The trailing space hangs: right alignment puts the word at the edge.
    EXPECT_NEAR(blank.lines[0].x + blank.lines[0].width, 200.0f, 0.01f);
    EXPECT_NEAR(blank.lines[0].width, widthOf("Price", English), 0.01f);
}
