#pragma once
// Pieces of the byte format shared by the reader and the writer; not part of the public API.

#include "engine/nrbf/Value.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace eng::nrbf::wire {

enum Record : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

// Largest .NET array rank.
inline constexpr std::int32_t kMaxRank = 32;

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text);

// Bytes a value of this type takes at the least, for checking counts against what is left.
std::size_t minWireSize(PrimitiveType type);

// A .NET char is one UTF-16 unit and travels as its UTF-8 form (1 to 3 bytes); a lone
// surrogate has no such form.
bool isEncodableChar(char16_t c);

} // namespace eng::nrbf::wire
