/*
 * Caches rendered glyphs in square RGBA pages and tells the renderer what changed. glyph() looks a
 * key up and, on a miss, has FontLibrary rasterize it, finds room through place() and placeOn(),
 * copies the coverage in and marks the area dirty. m_pages and m_packing run in parallel, one
 * packing entry per page, and must grow and empty together. Single glyphs are not evicted; clear()
 * drops everything.
 */
#include "engine/text/GlyphAtlas.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace eng::text {
namespace {
// Empty texels around every glyph, so bilinear sampling never reaches a
// neighbour.
constexpr int kPad = 1;
} // namespace

std::size_t GlyphAtlas::KeyHash::operator()(const GlyphKey& k) const noexcept {
    std::uint64_t v = k.glyph;
    v = v * 0x9E3779B97F4A7C15ull ^ k.face;
    // The subpixel step takes the low two bits, the outline the bits above, the size those from 18
    // up: 32, 128 and 1 give 8389121.
    v = v * 0x9E3779B97F4A7C15ull ^
        (std::uint64_t(k.sizePx) << 18 | std::uint64_t(k.outline64) << 2 | k.subpixel);
    // Multiplication carries only upwards, so the high bits are folded back into the low ones.
    return static_cast<std::size_t>(v ^ (v >> 29));
}

GlyphAtlas::GlyphAtlas(int pageSize) : m_pageSize(std::max(64, pageSize)) {}

std::size_t GlyphAtlas::memoryBytes() const {
    std::size_t bytes = 0;
    for (const auto& p : m_pages)
        bytes += p.pixels.size();
    // An estimate: two pointers stand for the map's overhead per entry.
    bytes += m_glyphs.size() * (sizeof(GlyphKey) + sizeof(AtlasGlyph) + 2 * sizeof(void*));
    return bytes;
}

int GlyphAtlas::usedHeightOfLastPage() const {
    return m_packing.empty() ? 0 : m_packing.back().nextY;
}

void GlyphAtlas::clear() {
    m_pages.clear();
    m_packing.clear();
    m_glyphs.clear();
}

bool GlyphAtlas::placeOn(std::size_t page, int w, int h, int& x, int& y) {
    PagePacking& pk = m_packing[page];
    // A shelf a little taller than the glyph is fine; much taller wastes rows.
    for (Shelf& s : pk.shelves) {
        // The glyph must fill about three quarters of the shelf: one 40 rows high takes heights
        // from 28 to 40.
        if (h <= s.height && h * 4 >= s.height * 3 - 8 && s.x + w <= m_pageSize) {
            x = s.x;
            y = s.y;
            s.x += w;
            return true;
        }
    }
    if (pk.nextY + h > m_pageSize || w > m_pageSize) return false;
    // The new shelf's free space starts at w, right of the glyph that opened it.
    pk.shelves.push_back({pk.nextY, h, w});
    x = 0;
    y = pk.nextY;
    pk.nextY += h;
    return true;
}

bool GlyphAtlas::place(int w, int h, std::uint16_t& page, int& x, int& y) {
    for (std::size_t p = 0; p < m_pages.size(); ++p) {
        if (placeOn(p, w, h, x, y)) {
            page = static_cast<std::uint16_t>(p);
            return true;
        }
    }
    // Checked before a page is added, so an oversized glyph does not leave an empty page behind.
    if (w > m_pageSize || h > m_pageSize) return false;
    AtlasPage fresh;
    fresh.width = fresh.height = m_pageSize;
    fresh.pixels.assign(static_cast<std::size_t>(m_pageSize) * m_pageSize * 4, 0);
    m_pages.push_back(std::move(fresh));
    m_packing.emplace_back();
    page = static_cast<std::uint16_t>(m_pages.size() - 1);
    return placeOn(page, w, h, x, y);
}

// Blank and failed glyphs are cached too, so they are not rasterized again, nor the warning
// repeated, until clear().
const AtlasGlyph& GlyphAtlas::glyph(FontLibrary& fonts, const GlyphKey& key) {
    if (auto it = m_glyphs.find(key); it != m_glyphs.end()) return it->second;

    AtlasGlyph g;
    GlyphBitmap& bm = m_scratch;
    // The key holds the outline in 64ths of a pixel and the offset in quarters: 96 means 1.5 px.
    if (fonts.rasterize(key.face, key.glyph, key.sizePx, key.outline64 / 64.0f,
                        key.subpixel * 0.25f, bm) &&
        bm.width > 0 && bm.height > 0) {
        std::uint16_t page = 0;
        int x = 0, y = 0;
        // A 10 by 12 bitmap reserves 12 by 14; the stored position skips the padding.
        if (place(bm.width + 2 * kPad, bm.height + 2 * kPad, page, x, y)) {
            AtlasPage& pg = m_pages[page];
            for (int row = 0; row < bm.height; ++row) {
                std::uint8_t* dst =
                    pg.pixels.data() +
                    (static_cast<std::size_t>(y + kPad + row) * pg.width + x + kPad) * 4;
                const std::uint8_t* src =
                    bm.coverage.data() + static_cast<std::size_t>(row) * bm.width;
                // Coverage in all four channels makes white with premultiplied alpha.
                for (int col = 0; col < bm.width; ++col, dst += 4)
                    dst[0] = dst[1] = dst[2] = dst[3] = src[col];
            }
            const DirtyRect r{x, y, x + bm.width + 2 * kPad, y + bm.height + 2 * kPad};
            if (pg.dirty.empty()) {
                // An empty rectangle is replaced, not merged, as its coordinates could stretch the
                // area.
                pg.dirty = r;
            } else {
                pg.dirty = {std::min(pg.dirty.x0, r.x0), std::min(pg.dirty.y0, r.y0),
                            std::max(pg.dirty.x1, r.x1), std::max(pg.dirty.y1, r.y1)};
            }
            ++pg.version;
            g.page = page;
            g.x = static_cast<std::uint16_t>(x + kPad);
            g.y = static_cast<std::uint16_t>(y + kPad);
            g.width = static_cast<std::uint16_t>(bm.width);
            g.height = static_cast<std::uint16_t>(bm.height);
            g.left = static_cast<std::int16_t>(bm.left);
            g.top = static_cast<std::int16_t>(bm.top);
        } else {
            log::warn("text: glyph of " + std::to_string(bm.width) + "x" +
                      std::to_string(bm.height) + " px does not fit an atlas page");
        }
    }
    return m_glyphs.emplace(key, g).first->second;
}

} // namespace eng::text
