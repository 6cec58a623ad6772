#pragma once
// The .NET generic collections the save uses, as they appear in a stream. Builders produce the
// members and sizes .NET itself would have serialised for a collection filled one item at a
// time; readers check the shape and throw Error when it is not what they expect.

#include "engine/nrbf/Value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng::nrbf {

inline constexpr std::string_view kMscorlib =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// "System.Int32, mscorlib, ..." or "Tub, MyGame.Save, ...": a class names the library its
// caller gave it, everything else is mscorlib's.
std::string assemblyQualifiedName(const TypeInfo& type);
// "System.Collections.Generic.List`1[[System.Int32, mscorlib, ...]]".
std::string genericName(std::string_view openName, const std::vector<TypeInfo>& arguments);

// --- List<T> ---------------------------------------------------------------------------------

std::string listTypeName(const TypeInfo& element);

// Capacity and version as after adding the items one by one to a new list: the backing array
// starts at 4 slots and doubles, the version counts the additions. Unused slots hold null, or
// zero for a primitive element type.
ClassPtr makeList(const TypeInfo& element, std::vector<Value> items);
ClassPtr makeList(const TypeInfo& element, std::vector<Value> items, std::int32_t capacity,
                  std::int32_t version);

struct ListContents {
    std::vector<Value> items; // the first _size slots
    std::int32_t version = 0;
};
ListContents readList(const Value& list);

// --- Dictionary<int, T> ----------------------------------------------------------------------

// The bucket count (HashSize) of a Dictionary created with this capacity after count distinct
// keys were added to it: 0 while it has never held anything, otherwise a prime from .NET's
// table, grown to the first one past double the old size whenever it fills up.
std::int32_t dictionaryHashSize(std::size_t count, std::int32_t capacity = 0);

std::string intDictionaryTypeName(const TypeInfo& value);

// Entries keep their order (a dictionary that never lost a key lists them as added). A
// dictionary that has never held anything has no KeyValuePairs member, as in .NET. Duplicate
// keys throw Error.
ClassPtr makeIntDictionary(const TypeInfo& value,
                           std::vector<std::pair<std::int32_t, Value>> entries,
                           std::int32_t capacity = 0);

struct IntDictionaryContents {
    std::vector<std::pair<std::int32_t, Value>> entries;
    std::int32_t version = 0;
    std::int32_t hashSize = 0;
};
IntDictionaryContents readIntDictionary(const Value& dictionary);

} // namespace eng::nrbf
