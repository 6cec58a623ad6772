#pragma once
// An offscreen colour buffer a camera can draw into, and that can then be
// drawn as a texture. Unlike images, its v runs upward: sample the whole of
// it with UvRect{0, 0, 1, 1}. Contents are premultiplied like everything
// else the renderer draws.

#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class RenderTarget {
public:
    static std::shared_ptr<RenderTarget> create(int width, int height);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int width() const { return m_texture->width(); }
    int height() const { return m_texture->height(); }
    const std::shared_ptr<Texture>& texture() const { return m_texture; }
    // Drops the contents when the size changes.
    void resize(int width, int height);
    // Trades pictures with a target of the same size (false otherwise): a
    // pass that drew into a scratch target makes its result this target's
    // own without a copy. Both keep their Texture objects, so pointers to
    // texture() stay valid and show the new contents.
    bool swapContents(RenderTarget& other);

    // A part of the screen (x, y from the bottom-left, in pixels) that
    // blits can draw into like a target. It cannot be sampled: texture()
    // holds nothing drawn.
    static std::shared_ptr<RenderTarget> screenRegion(int x, int y, int width, int height);
    bool isScreen() const { return m_screen; }
    int screenX() const { return m_x; }
    int screenY() const { return m_y; }
    void moveScreenRegion(int x, int y, int width, int height);

    // RGBA8 premultiplied, top row first (as in a PNG); empty without a context.
    std::vector<std::uint8_t> readPixels() const;

    // Renderer internals: the framebuffer, made on first use; 0 without a context.
    unsigned glFramebuffer() const;

private:
    RenderTarget() = default;
    void release();

    std::shared_ptr<Texture> m_texture;
    mutable unsigned m_framebuffer = 0;
    mutable std::uint32_t m_epoch = 0;
    bool m_screen = false;
    int m_x = 0, m_y = 0;
};

} // namespace eng
