#pragma once
// UTF-8 to code points, remembering where each one started so that glyphs can
// point back into the caller's string.

#include <cstdint>
#include <string_view>
#include <vector>

namespace eng::text {

// Appends the code points of text to out and the byte offset of each to
// offsets. Malformed or overlong sequences and surrogates become U+FFFD, one
// per bad byte, so a broken string still lays out instead of vanishing.
void decodeUtf8(std::string_view text, std::vector<char32_t>& out,
                std::vector<std::uint32_t>& offsets);

} // namespace eng::text
