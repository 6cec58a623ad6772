#pragma once
// Encodes a value graph as a .NET binary-serialised stream, laid out the way .NET itself lays
// one out, so that .NET can read what we write and our own output is byte-for-byte stable:
//
//  * one id counter from 1 for objects and libraries; a library's record comes just before
//    the first record that needs it;
//  * the first object of each class carries the full metadata, later ones a ClassWithId;
//  * strings are written where first met and referenced after that;
//  * class objects and arrays are referenced from their container and written after it, in
//    the order they were met (a breadth-first queue);
//  * structs (ClassObject::valueType) sit inline with negative ids where their declared type
//    names them;
//  * runs of nulls in arrays are one ObjectNull, ObjectNullMultiple256 or ObjectNullMultiple.
//
// The same graph always gives the same bytes. A graph that cannot be encoded (a member whose
// value does not fit its declared type, an array whose lengths disagree with its items,
// invalid UTF-8, ...) throws eng::nrbf::Error.

#include "engine/nrbf/Value.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng::nrbf {

struct WriteOptions {
    // Structs inside structs may nest this deep, as the reader allows by default.
    std::size_t maxDepth = kDefaultMaxDepth;
};

// The root must be a string, class or array node.
std::vector<std::uint8_t> write(const Value& root, const WriteOptions& options = {});

} // namespace eng::nrbf
