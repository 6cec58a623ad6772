#pragma once
// A text laid out in a box: positioned glyphs and the quads that draw them.
// See Text.h for the whole picture.

#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace eng::text {

// Start and End follow the paragraph direction: Start is right for Arabic.
enum class HAlign : std::uint8_t { Left, Center, Right, Start, End };
enum class VAlign : std::uint8_t { Top, Middle, Bottom };

struct LayoutOptions {
    int fontSize = 32;                 // em size in pixels
    float boxWidth = 0, boxHeight = 0; // 0: unbounded in that direction
    HAlign hAlign = HAlign::Start;
    VAlign vAlign = VAlign::Top;
    bool wrap = true;              // break lines to the box width
    bool bestFit = false;          // shrink from maxSize down to minSize until the text fits
    int minSize = 28, maxSize = 0; // maxSize 0: fontSize
    float lineSpacing = 1.0f;      // multiple of the font's line height
    int language = 1;              // the game's language index: fonts and direction
    bool bold = false;
    float outline = 0; // outline radius in px, 0 for none
    bool shadow = false;
    float shadowX = 2, shadowY = 2; // shadow offset in px, y down
};

// Drawn in this order: shadows beneath outlines beneath fills.
enum class QuadLayer : std::uint8_t { Shadow, Outline, Fill };

struct GlyphQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0; // pixels in the box, y down, whole pixels
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // in the atlas page, 0..1
    std::uint16_t page = 0;
    QuadLayer layer = QuadLayer::Fill;
    std::uint16_t line = 0;
    std::uint32_t cluster = 0; // byte offset in the source text of the glyph's first character
};

// A shaped glyph where the pen put it: on the baseline, x in the box.
struct PlacedGlyph {
    FaceId face = 0;
    std::uint32_t glyph = 0; // 0 is the face's .notdef: the chain had no glyph
    float x = 0, y = 0;
    float advance = 0;
    std::uint32_t cluster = 0;
    std::uint16_t line = 0;
};

struct TextLine {
    float x = 0, baseline = 0, width = 0; // visible extent, trailing spaces hang outside
    std::uint32_t begin = 0, end = 0;     // byte range in the source text
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    std::vector<PlacedGlyph> glyphs; // visual order, line by line
    std::vector<TextLine> lines;
    float left = 0, top = 0, width = 0, height = 0; // the text block in the box
    int fontSize = 0;                               // after best fit
    bool fits = true;                               // inside the box without a word broken mid-way
    int missingGlyphs = 0; // .notdef glyphs: characters no face of the chain has
    Direction direction = Direction::LeftToRight;
};

// Lays out utf8 and puts the glyphs it needs into the atlas. The overload
// that fills out reuses its storage, for texts that change every frame.
TextLayout layout(FontLibrary& fonts, GlyphAtlas& atlas, std::string_view utf8,
                  const LayoutOptions& options);
void layout(FontLibrary& fonts, GlyphAtlas& atlas, std::string_view utf8,
            const LayoutOptions& options, TextLayout& out);

} // namespace eng::text
