// The glyph atlas: glyphs rasterised once, counters that change every frame
// settle in the cache, dirty regions tell the renderer what to upload, and
// the packer never overlaps two glyphs.

#include "TextTestSupport.h"

#include <cmath>
#include <set>
#include <tuple>

using namespace eng::text;
using namespace texttest;

namespace {

// The outline makes a drawn character cost two glyphs, fill and outline, which the limit in the
// changing-counter test counts on.
LayoutOptions counterOptions() {
    LayoutOptions o;
    o.language = English;
    o.fontSize = 44;
    o.outline = 2;
    return o;
}

// Drops the pending dirty regions, so a page found dirty later was touched by a layout made after
// this call.
void markAllClean(GlyphAtlas& atlas) {
    for (std::size_t p = 0; p < atlas.pageCount(); ++p)
        atlas.page(p).markClean();
}

// The defaulted ordering lets a std::set hold these rectangles and merge equal ones.
struct TexelRect {
    int page, x0, y0, x1, y1;
    auto operator<=>(const TexelRect&) const = default;
};

// Quads carry texture coordinates as fractions of the page, so u0 = 0.25 on a page 128 wide is
// texel 32. Rounding matters: truncation could lose a texel when the product lands just below a
// whole number.
TexelRect texels(const GlyphAtlas& atlas, const GlyphQuad& q) {
    const auto& pg = atlas.page(q.page);
    return {q.page, int(std::lround(q.u0 * pg.width)), int(std::lround(q.v0 * pg.height)),
            int(std::lround(q.u1 * pg.width)), int(std::lround(q.v1 * pg.height))};
}

} // namespace

TEST(TextGlyphCache, TheSameCounterTextAddsNothing) {
    GlyphAtlas atlas;
    TextLayout t;
    layout(fonts(), atlas, "12,345,678", counterOptions(), t);
    const auto glyphs = atlas.glyphCount();
    const auto bytes = atlas.memoryBytes();
    // Cleaning comes after the first layout, which has to draw. The count and byte checks could
    // miss a glyph redrawn in its old place; a dirty page reveals it.
    markAllClean(atlas);
    for (int frame = 0; frame < 3; ++frame)
        layout(fonts(), atlas, "12,345,678", counterOptions(), t);
    EXPECT_EQ(atlas.glyphCount(), glyphs);
    EXPECT_EQ(atlas.memoryBytes(), bytes);
    for (std::size_t p = 0; p < atlas.pageCount(); ++p)
        EXPECT_FALSE(atlas.page(p).isDirty());
}

TEST(TextGlyphCache, AChangingCounterSettlesAtItsCharacters) {
    GlyphAtlas atlas;
    TextLayout t;
    // The factor changes high and low digits together. The last value, 2999 * 1000003 =
    // 2999008997, no longer fits a signed 32-bit int, hence the long long.
    for (int i = 0; i < 3000; ++i)
        layout(fonts(), atlas, "Gold " + std::to_string(1000003LL * i), counterOptions(), t);
    // "Gold 0123456789": 15 glyphs, fill and outline, at most four
    // quarter-pixel offsets each.
    EXPECT_LE(atlas.glyphCount(), 15u * 2 * 4);
    EXPECT_EQ(atlas.pageCount(), 1u);
}

TEST(TextGlyphCache, PagesRecordTheRegionThatChanged) {
    GlyphAtlas atlas;
    LayoutOptions o;
    o.fontSize = 60;
    const auto a = layout(fonts(), atlas, "A", o);
    ASSERT_EQ(a.quads.size(), 1u);
    ASSERT_EQ(atlas.pageCount(), 1u);
    // A reference, not a copy: the checks after the second layout read the page's new state
    // through it.
    const auto& page = atlas.page(0);
    const auto ra = texels(atlas, a.quads[0]);
    // Asks for cover rather than equality, so a dirty region larger than the glyph still passes.
    const auto contains = [](const DirtyRect& d, const TexelRect& r) {
        return d.x0 <= r.x0 && d.y0 <= r.y0 && d.x1 >= r.x1 && d.y1 >= r.y1;
    };
    EXPECT_TRUE(contains(page.dirty, ra));
    const auto version = page.version;

    atlas.page(0).markClean();
    const auto b = layout(fonts(), atlas, "B", o);
    const auto rb = texels(atlas, b.quads[0]);
    EXPECT_TRUE(contains(page.dirty, rb));
    // Had the region only grown since the first layout, it would still cover A.
    EXPECT_FALSE(contains(page.dirty, ra));
    EXPECT_GT(page.version, version);

    // White coverage, premultiplied: every texel has r = g = b = a, and the
    // glyph has both solid and empty texels.
    bool solid = false, clear = false;
    for (int y = rb.y0; y < rb.y1; ++y)
        for (int x = rb.x0; x < rb.x1; ++x) {
            // Rows follow one another at four bytes a texel, alpha last: on a page 128 wide, texel
            // (3, 2) starts at (2 * 128 + 3) * 4 = 1036.
            const auto* px = &page.pixels[(static_cast<std::size_t>(y) * page.width + x) * 4];
            ASSERT_TRUE(px[0] == px[3] && px[1] == px[3] && px[2] == px[3]);
            solid |= px[3] == 255;
            clear |= px[3] == 0;
        }
    EXPECT_TRUE(solid && clear);
}

TEST(TextGlyphCache, FullPagesOverflowToNewOnesWithoutOverlap) {
    // Pages this small hold only a few glyphs of size 48, which forces the text onto several.
    GlyphAtlas atlas(128);
    LayoutOptions o;
    o.language = Chinese;
    o.fontSize = 48;
    const auto t = layout(fonts(), atlas, tableText(127, Chinese), o);
    EXPECT_EQ(t.missingGlyphs, 0);
    EXPECT_GT(atlas.pageCount(), 2u);
    // A character repeated in the text may share one atlas rectangle; the set keeps it once, so it
    // is not reported as overlapping itself.
    std::set<TexelRect> rects;
    for (const auto& q : t.quads) {
        // Must come before texels(), which looks the page up by this index.
        ASSERT_LT(q.page, atlas.pageCount());
        const auto r = texels(atlas, q);
        EXPECT_EQ(r.x1 - r.x0, int(q.x1 - q.x0)); // one texel per pixel
        EXPECT_EQ(r.y1 - r.y0, int(q.y1 - q.y0));
        EXPECT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= 128 && r.y1 <= 128);
        rects.insert(r);
    }
    // Compares each pair once. The strict comparisons let neighbours touch: a glyph ending at x =
    // 20 and one starting there do not overlap.
    for (auto i = rects.begin(); i != rects.end(); ++i)
        for (auto j = std::next(i); j != rects.end(); ++j)
            EXPECT_FALSE(i->page == j->page && i->x0 < j->x1 && j->x0 < i->x1 && i->y0 < j->y1 &&
                         j->y0 < i->y1)
                << "glyphs overlap on page " << i->page;
}

TEST(TextGlyphCache, ClearStartsOver) {
    GlyphAtlas atlas;
    layout(fonts(), atlas, "Lv.", counterOptions());
    ASSERT_GT(atlas.glyphCount(), 0u);
    atlas.clear();
    EXPECT_EQ(atlas.glyphCount(), 0u);
    EXPECT_EQ(atlas.pageCount(), 0u);
    // Laying out again is needed after a clear, since the pages that earlier quads pointed to are
    // gone.
    const auto again = layout(fonts(), atlas, "Lv.", counterOptions());
    EXPECT_FALSE(again.quads.empty());
    EXPECT_TRUE(atlas.page(0).isDirty());
}
