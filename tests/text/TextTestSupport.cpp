/*
 * Compiles the stb PNG encoder as static code in this one place and wraps it for tightly packed
 * four-channel images.
 */
#include "TextTestSupport.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace texttest {

bool writePng(const std::string& path, const eng::text::Image& image) {
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                          image.width * 4) != 0;
}

} // namespace texttest
