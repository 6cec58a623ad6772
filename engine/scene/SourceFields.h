#pragma once
// What a component built from a file keeps of it: the fields it was read
// from (shared with the parsed file, not copied) and where in them its
// references sit, so that writing the object back can put the fields out
// again with each reference rewritten from its live target.

#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

namespace eng {

class ObjectRefBase;

// A std::vector<ObjectRef<T>> without its T: the elements are reached by
// index each time, never kept, since the vector may grow.
struct RefListAccess {
    void* list = nullptr;
    std::size_t (*size)(const void* list) = nullptr;
    ObjectRefBase& (*at)(void* list, std::size_t i) = nullptr;
    void (*resize)(void* list, std::size_t n) = nullptr;
};

struct RefSlot {
    nlohmann::json::json_pointer at; // in the fields
    ObjectRefBase* one = nullptr;    // a single reference, or
    RefListAccess list;              // a list of them
};

struct SourceFields {
    std::shared_ptr<const nlohmann::json> fields;
    std::vector<RefSlot> refs;
};

} // namespace eng
