/*
 * Keeps enough on the CPU side to create a GL texture on demand. Pixel textures hold their bytes
 * for good, while file textures hold a path and decode it when glName first needs an upload. The
 * GL name is stored with the context epoch it was made in, and a name from another epoch is
 * treated as absent, so the next glName call uploads again.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/render/Gl.h"

#include <cstring>
#include <stb_image.h>

namespace eng {

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, const void* rgba,
                                             Filter filter) {
    if (width <= 0 || height <= 0) return nullptr;
    std::shared_ptr<Texture> t(new Texture());
    t->m_width = width;
    t->m_height = height;
    t->m_filter = filter;
    const auto* bytes = static_cast<const std::uint8_t*>(rgba);
    // The cast comes first so the product is computed in size_t instead of overflowing int on
    // large images. The caller's buffer must hold all of those bytes.
    t->m_pixels.assign(bytes, bytes + static_cast<std::size_t>(width) * height * 4);
    return t;
}

std::shared_ptr<Texture> Texture::fromPng(const std::filesystem::path& file, bool premultiplied,
                                          Filter filter) {
    int w = 0, h = 0, n = 0;
    // Only the header is read now; the pixels wait for the first draw.
    if (!stbi_info(file.c_str(), &w, &h, &n)) {
        log::warn("not an image: " + file.string());
        return nullptr;
    }
    std::shared_ptr<Texture> t(new Texture());
    t->m_width = w;
    t->m_height = h;
    t->m_filter = filter;
    t->m_file = file;
    t->m_filePremultiplied = premultiplied;
    return t;
}

Texture::~Texture() {
    // A name from a lost context is not deleted, since the same number may belong to a different
    // texture in the new one.
    if (m_name && gl::live() && m_epoch == gl::epoch()) {
        const GLuint name = m_name;
        glDeleteTextures(1, &name);
    }
}

bool Texture::decode() const {
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load(m_file.c_str(), &w, &h, &n, 4);
    if (!data) {
        log::error("cannot decode " + m_file.string() + ": " + stbi_failure_reason());
        return false;
    }
    // The upload uses the size fromPng read from the header, so pixels of another size would make
    // GL read the wrong number of bytes.
    if (w != m_width || h != m_height) {
        log::error("image changed size on disk: " + m_file.string());
        stbi_image_free(data);
        return false;
    }
    m_pixels.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    if (!m_filePremultiplied) {
        for (std::size_t i = 0; i < m_pixels.size(); i += 4) {
            // Adding 127 rounds to nearest: colour 100 at alpha 130 gives 13127 / 255 = 51, where
            // plain truncation would give 50.
            const unsigned a = m_pixels[i + 3];
            for (int k = 0; k < 3; ++k)
                m_pixels[i + k] = static_cast<std::uint8_t>((m_pixels[i + k] * a + 127) / 255);
        }
    }
    return true;
}

bool Texture::update(int x, int y, int w, int h, const void* rgba) {
    // Neither kind keeps CPU pixels that could be patched: file pixels are dropped after upload,
    // and a render target's contents live on the GPU.
    if (!m_file.empty() || m_renderTarget) return false;
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > m_width || y + h > m_height) return false;
    const auto* src = static_cast<const std::uint8_t*>(rgba);
    // Source rows are packed at w * 4 bytes, but the destination steps by the full texture width.
    // With m_width 8, x 2 and y 1, the first row lands at byte (8 + 2) * 4 = 40.
    for (int row = 0; row < h; ++row)
        std::memcpy(&m_pixels[(static_cast<std::size_t>(y + row) * m_width + x) * 4],
                    src + static_cast<std::size_t>(row) * w * 4, static_cast<std::size_t>(w) * 4);
    // Without a current GL name the CPU copy is enough, because glName uploads it whole later.
    if (m_name && gl::live() && m_epoch == gl::epoch()) {
        glBindTexture(GL_TEXTURE_2D, m_name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, src);
    }
    return true;
}

unsigned Texture::glName() const {
    if (!gl::live()) return 0;
    if (m_name && m_epoch == gl::epoch()) return m_name;
    // A failed decode is remembered, so a bad file is not read and logged again on every draw.
    if (m_failed) return 0;
    const bool fromFile = !m_file.empty();
    if (fromFile && m_pixels.empty() && !decode()) {
        m_failed = true;
        return 0;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    const GLint f = m_filter == Filter::Linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Unpack alignment is shared GL state, so it is set before each upload. Rows of 4-byte pixels
    // fit 4, but at 8 a row 3 pixels wide would be read as 16 bytes instead of 12.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 m_renderTarget ? nullptr : m_pixels.data());
    m_name = name;
    m_epoch = gl::epoch();
    // A file can be read again after a context loss; keeping its pixels
    // would double the memory of every atlas.
    if (fromFile) {
        m_pixels.clear();
        m_pixels.shrink_to_fit();
    }
    gl::checkErrors("texture upload");
    return m_name;
}

} // namespace eng
