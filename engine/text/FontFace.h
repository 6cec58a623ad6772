#pragma once
// Inside engine/text: a loaded face as FreeType (rasterising) and HarfBuzz
// (shaping, in font units) see it. Both read the same bytes in memory.

#include "engine/text/FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>
#include <memory>
#include <string>

namespace eng::text {

struct FontLibrary::Face {
    FaceInfo info;
    bool attempted = false;
    std::shared_ptr<const std::string> bytes;
    FT_Face ft = nullptr;
    hb_font_t* hb = nullptr;
    FaceMetrics metrics;
    float emPerUnit = 0.001f;
    int ftPixelSize = 0; // the size FreeType is set to, to skip resetting it
};

} // namespace eng::text
