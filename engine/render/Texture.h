#pragma once
// A GPU texture with its source kept on the CPU side, so it can be made
// again when the GL context is lost (phones do that) and so that nothing
// touches GL until the first draw: pure logic runs load sprites without a
// context and never pay for decoding or uploading.
//
// Pixels are RGBA8, premultiplied alpha, rows top-down: row 0 is the top of
// the image and has v = 0.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace eng {

class Texture {
public:
    enum class Filter { Linear, Nearest };

    // Copies width * height * 4 bytes.
    static std::shared_ptr<Texture> fromPixels(int width, int height, const void* rgbaPremultiplied,
                                               Filter filter = Filter::Linear);
    // Decoded on first use. premultiplied says whether the file already holds
    // premultiplied colour (the atlases do); ordinary PNGs are straight and
    // are premultiplied when decoded. nullptr when the file is not an image.
    static std::shared_ptr<Texture> fromPng(const std::filesystem::path& file, bool premultiplied,
                                            Filter filter = Filter::Linear);

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    Filter filter() const { return m_filter; }
    // Render targets have v = 0 at the bottom row; images at the top.
    bool rowsBottomUp() const { return m_renderTarget; }

    // Replaces a rectangle (top-down rows of w * 4 bytes), e.g. new glyphs in
    // a glyph atlas. Pixel textures only; PNG textures are read-only.
    bool update(int x, int y, int w, int h, const void* rgbaPremultiplied);

    // The GL name, uploading first if needed; 0 without a context or when
    // the source cannot be read. Renderer internals.
    unsigned glName() const;

private:
    friend class RenderTarget;
    Texture() = default;
    bool decode() const;

    int m_width = 0;
    int m_height = 0;
    Filter m_filter = Filter::Linear;
    std::filesystem::path m_file;
    bool m_filePremultiplied = true;
    bool m_renderTarget = false; // storage only, contents live on the GPU
    mutable std::vector<std::uint8_t> m_pixels;
    mutable unsigned m_name = 0;
    mutable std::uint32_t m_epoch = 0;
    mutable bool m_failed = false;
};

} // namespace eng
