/*
 * Manages a picture to draw into: a texture with a framebuffer made on first use, or a region of
 * the screen that uses framebuffer 0. Creating and resizing only record sizes; glFramebuffer makes
 * the GL objects once a context is live, and again after the context changes. Framebuffer names
 * are stored with their epoch, so names from an old context are dropped without a GL call.
 */
#include "engine/render/RenderTarget.h"

#include "engine/core/Log.h"
#include "engine/render/Gl.h"

#include <cstring>
#include <utility>

namespace eng {
std::shared_ptr<RenderTarget> RenderTarget::create(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    std::shared_ptr<RenderTarget> t(new RenderTarget());
    t->resize(width, height);
    return t;
}

std::shared_ptr<RenderTarget> RenderTarget::screenRegion(int x, int y, int width, int height) {
    auto t = create(width, height);
    if (t) t->moveScreenRegion(x, y, width, height);
    return t;
}

void RenderTarget::moveScreenRegion(int x, int y, int width, int height) {
    m_screen = true;
    m_x = x;
    m_y = y;
    resize(width, height);
}

RenderTarget::~RenderTarget() {
    release();
}

void RenderTarget::release() {
    if (m_framebuffer && gl::live() && m_epoch == gl::epoch()) {
        const GLuint fb = m_framebuffer;
        glDeleteFramebuffers(1, &fb);
    }
    m_framebuffer = 0;
}

void RenderTarget::resize(int width, int height) {
    // An unchanged size keeps the texture and its picture; otherwise a new Texture object replaces
    // it, and the framebuffer attached to the old one goes first.
    if (m_texture && m_texture->width() == width && m_texture->height() == height) return;
    release();
    // A texture with storage only: its pixels are whatever is drawn into it.
    std::shared_ptr<Texture> tex(new Texture());
    tex->m_width = width;
    tex->m_height = height;
    tex->m_renderTarget = true;
    m_texture = std::move(tex);
}

bool RenderTarget::swapContents(RenderTarget& other) {
    if (&other == this) return true;
    if (m_screen || other.m_screen) return false;
    if (other.width() != width() || other.height() != height()) return false;
    Texture& a = *m_texture;
    Texture& b = *other.m_texture;
    // Only the GL names and their state change places; the Texture objects stay, so pointers to
    // them see the other picture. Each epoch travels with its name, since glFramebuffer checks
    // them together.
    std::swap(a.m_name, b.m_name);
    std::swap(a.m_epoch, b.m_epoch);
    std::swap(a.m_failed, b.m_failed);
    std::swap(m_framebuffer, other.m_framebuffer);
    std::swap(m_epoch, other.m_epoch);
    return true;
}

unsigned RenderTarget::glFramebuffer() const {
    if (!gl::live() || m_screen) return 0;
    if (m_framebuffer && m_epoch == gl::epoch()) return m_framebuffer;
    const GLuint tex = m_texture->glName();
    if (!tex) return 0;
    GLuint fb = 0;
    glGenFramebuffers(1, &fb);
    // This leaves the new framebuffer bound, while the cached return above binds nothing, so
    // callers bind the result themselves.
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log::error("render target " + std::to_string(width()) + "x" + std::to_string(height()) +
                   " is not complete");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fb);
        return 0;
    }
    m_framebuffer = fb;
    m_epoch = gl::epoch();
    return m_framebuffer;
}

std::vector<std::uint8_t> RenderTarget::readPixels() const {
    const GLuint fb = glFramebuffer();
    // Screen regions also end here, because glFramebuffer gives 0 for them.
    if (!fb) return {};
    const int w = width(), h = height();
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(w) * h * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    std::vector<std::uint8_t> out(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    // GL returns the bottom row first, so the rows are reversed: with h = 4, output row 0 comes
    // from row 3.
    for (int y = 0; y < h; ++y)
        std::memcpy(&out[static_cast<std::size_t>(y) * row],
                    &bottomUp[static_cast<std::size_t>(h - 1 - y) * row], row);
    return out;
}

} // namespace eng
