#pragma once
// Pictures of what was drawn, as PNG files.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace eng {

// The default framebuffer's pixels, RGBA8 top row first; empty without a
// context. Call after drawing and before the buffers are swapped.
std::vector<std::uint8_t> readScreenPixels(int width, int height);

// Writes RGBA8 rows (top first). The screen is opaque, so opaque forces
// alpha to 255; otherwise the bytes are written as they are.
bool writePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba, bool opaque, std::string& error);

} // namespace eng
