/*
 * Byte-level checks for the stream format: a strict UTF-8 decoder that rejects malformed text, the
 * smallest encoded size of each primitive type, and a test for UTF-16 units that can be encoded
 * alone.
 */
#include "engine/nrbf/Wire.h"

namespace eng::nrbf::wire {

bool isValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        std::size_t extra;
        std::uint32_t cp;
        std::uint32_t min;
        if ((c & 0xE0) == 0xC0) {
            // min is the smallest code point that needs this many bytes. C0 80 decodes to 0, below
            // 0x80, so the range test after the loop rejects it as overlong.
            extra = 1, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07, min = 0x10000;
        } else {
            return false;
        }
        // end - p includes the lead byte, so it must exceed extra. A text ending in E2 82 has 2
        // bytes left against extra = 2 and fails here, before p[2] is read.
        if (static_cast<std::size_t>(end - p) <= extra) return false;
        for (std::size_t i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        p += extra + 1;
    }
    return true;
}

std::size_t minWireSize(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
        return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
        return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
        return 8;
    case PrimitiveType::Decimal:
        return 2; // a length byte and one digit
    default:
        return 1;
    }
}

bool isEncodableChar(char16_t c) {
    return c < 0xD800 || c > 0xDFFF;
}

} // namespace eng::nrbf::wire
