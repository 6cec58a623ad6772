#pragma once
// Draws a layout into an RGBA8 premultiplied image on the CPU: previews and
// checks without a GPU. The renderer does the same thing with quads.

#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"

#include <cstdint>
#include <vector>

namespace eng::text {

// Premultiplied RGBA8 colours, R in the lowest byte (as the renderer's vertex
// colours).
struct LayerColors {
    std::uint32_t fill = 0xFFFFFFFFu;
    std::uint32_t outline = 0xFF000000u;
    std::uint32_t shadow = 0x80000000u;
};

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba; // premultiplied, rows top down

    Image() = default;
    Image(int w, int h, std::uint32_t fill = 0);
};

// Composites the quads with "over" at (x, y), the box's top-left corner.
void drawLayout(const TextLayout& text, const GlyphAtlas& atlas, Image& target, int x, int y,
                const LayerColors& colors = {});

} // namespace eng::text
