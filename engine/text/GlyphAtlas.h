#pragma once
// The glyph cache: every glyph the layout asked for, rasterised once per
// (face, glyph, pixel size, outline, quarter-pixel offset) into CPU-side
// RGBA8 premultiplied pages (white coverage; the renderer tints it). Pages
// remember the region changed since the renderer last uploaded them. Nothing
// is ever evicted: the game's texts at its few sizes fill a fraction of one
// page, and clear() starts over when a renderer wants to (all layouts made
// before then must be redone).

#include "engine/text/FontLibrary.h"

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

namespace eng::text {

struct GlyphKey {
    FaceId face = 0;
    std::uint32_t glyph = 0;
    std::uint16_t sizePx = 0;
    std::uint16_t outline64 = 0; // outline radius in 1/64 px, 0 for the fill
    std::uint8_t subpixel = 0;   // horizontal offset in quarter pixels, 0..3

    friend bool operator==(const GlyphKey&, const GlyphKey&) = default;
};

// Where a glyph's bitmap sits in the atlas. An empty one (a space) has
// width or height 0 and no page area.
struct AtlasGlyph {
    std::uint16_t page = 0;
    std::uint16_t x = 0, y = 0, width = 0, height = 0; // texels in the page
    std::int16_t left = 0, top = 0;                    // bitmap corner from the pen, y up

    bool empty() const { return width == 0 || height == 0; }
};

struct DirtyRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // half-open texel rectangle
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

struct AtlasPage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels; // RGBA8 premultiplied, rows top down
    DirtyRect dirty;                  // changed since markClean()
    std::uint32_t version = 0;        // bumps with every change

    bool isDirty() const { return !dirty.empty(); }
    void markClean() { dirty = {}; }
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(int pageSize = 1024);

    // The cached glyph, rasterised and packed on first request.
    const AtlasGlyph& glyph(FontLibrary& fonts, const GlyphKey& key);

    int pageSize() const { return m_pageSize; }
    std::size_t pageCount() const { return m_pages.size(); }
    const AtlasPage& page(std::size_t i) const { return m_pages[i]; }
    AtlasPage& page(std::size_t i) { return m_pages[i]; }

    std::size_t glyphCount() const { return m_glyphs.size(); }
    // Pixels of all pages plus the index.
    std::size_t memoryBytes() const;
    // Texel rows used on the last page, a measure of how full the cache is.
    int usedHeightOfLastPage() const;

    void clear();

private:
    struct KeyHash {
        std::size_t operator()(const GlyphKey& k) const noexcept;
    };
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    struct PagePacking {
        std::vector<Shelf> shelves;
        int nextY = 0;
    };

    bool place(int w, int h, std::uint16_t& page, int& x, int& y);
    bool placeOn(std::size_t page, int w, int h, int& x, int& y);

    int m_pageSize;
    std::deque<AtlasPage> m_pages; // stable references for the renderer
    std::vector<PagePacking> m_packing;
    std::unordered_map<GlyphKey, AtlasGlyph, KeyHash> m_glyphs;
    GlyphBitmap m_scratch;
};

} // namespace eng::text
