/*
 * Reads the framebuffer back as RGBA8 rows, top first, and writes such rows to a PNG. The two
 * functions share only that layout, width * 4 bytes a row without padding, so the result of one
 * can go straight into the other. An empty read-back is then refused by writePng with an error
 * text.
 */
#include "engine/render/Screenshot.h"

#include "engine/render/Gl.h"

#include <cstring>
#include <stb_image_write.h>
#include <system_error>

namespace eng {

std::vector<std::uint8_t> readScreenPixels(int width, int height) {
    if (!gl::live() || width <= 0 || height <= 0) return {};
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> out(bottomUp.size());
    // OpenGL returns the bottom row first, so rows are copied in reverse: with height 3, output
    // row 0 comes from row 2 and row 2 from row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&out[y * row], &bottomUp[(height - 1 - y) * row], row);
    return out;
}

bool writePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba, bool opaque, std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        error = "no pixels to write";
        return false;
    }
    std::vector<std::uint8_t> copy;
    const std::uint8_t* data = rgba.data();
    if (opaque) {
        // The caller's pixels are const, so alpha is changed in a copy, made only when it is
        // needed.
        copy = rgba;
        for (std::size_t i = 3; i < copy.size(); i += 4)
            copy[i] = 255;
        data = copy.data();
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // Written beside the target and renamed, so a reader never sees half a file.
    const auto partial = std::filesystem::path(file.string() + ".partial");
    if (!stbi_write_png(partial.c_str(), width, height, 4, data, width * 4)) {
        error = "cannot write " + file.string();
        return false;
    }
    std::filesystem::rename(partial, file, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

} // namespace eng
