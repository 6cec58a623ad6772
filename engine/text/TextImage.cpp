/*
 * Composites the quads of a finished layout into a CPU image, in stored order, so later quads
 * cover earlier ones. Atlas texels are multiplied by the layer's colour and laid over the target
 * in 8-bit premultiplied arithmetic. The atlas must still hold the glyphs the layout was made
 * with, since quads refer to them by page number and texture coordinates.
 */
#include "engine/text/TextImage.h"

#include <algorithm>
#include <cmath>

namespace eng::text {

Image::Image(int w, int h, std::uint32_t fill)
    : width(std::max(0, w)), height(std::max(0, h)),
      rgba(static_cast<std::size_t>(width) * height * 4) {
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        for (int c = 0; c < 4; ++c)
            rgba[i + c] = static_cast<std::uint8_t>(fill >> (8 * c));
}

void drawLayout(const TextLayout& text, const GlyphAtlas& atlas, Image& target, int x, int y,
                const LayerColors& colors) {
    for (const GlyphQuad& q : text.quads) {
        if (q.page >= atlas.pageCount()) continue;
        const AtlasPage& page = atlas.page(q.page);
        const std::uint32_t color = q.layer == QuadLayer::Fill      ? colors.fill
                                    : q.layer == QuadLayer::Outline ? colors.outline
                                                                    : colors.shadow;
        std::uint32_t col[4];
        for (int c = 0; c < 4; ++c)
            col[c] = (color >> (8 * c)) & 0xFF;
        // Quads sit on whole pixels and map texels one to one.
        const int w = static_cast<int>(q.x1 - q.x0), h = static_cast<int>(q.y1 - q.y0);
        // Undoes the division by the page size: on a page 1024 wide, 37 / 1024 becomes texel 37
        // again, and rounding absorbs the float error.
        const int tx = static_cast<int>(std::lround(q.u0 * page.width));
        const int ty = static_cast<int>(std::lround(q.v0 * page.height));
        const int dx = x + static_cast<int>(q.x0), dy = y + static_cast<int>(q.y0);
        for (int row = 0; row < h; ++row) {
            const int py = dy + row;
            // Clipping by pixel lets the box hang over any edge of the target.
            if (py < 0 || py >= target.height) continue;
            for (int c = 0; c < w; ++c) {
                const int pxl = dx + c;
                if (pxl < 0 || pxl >= target.width) continue;
                const std::uint8_t* texel =
                    page.pixels.data() +
                    (static_cast<std::size_t>(ty + row) * page.width + tx + c) * 4;
                std::uint8_t* d =
                    target.rgba.data() + (static_cast<std::size_t>(py) * target.width + pxl) * 4;
                std::uint32_t src[4];
                // Adding 127 rounds to nearest: 100 times 130 gives 13127 / 255 = 51, where plain
                // division gives 50.
                for (int k = 0; k < 4; ++k)
                    src[k] = (col[k] * texel[k] + 127) / 255;
                const std::uint32_t inv = 255 - src[3];
                // The clamp matters only when a colour channel is larger than its alpha.
                for (int k = 0; k < 4; ++k)
                    d[k] = static_cast<std::uint8_t>(
                        std::min<std::uint32_t>(255, src[k] + (d[k] * inv + 127) / 255));
            }
        }
    }
}

} // namespace eng::text
