#pragma once
// Decodes a .NET binary-serialised stream into the value model. Any input either decodes or
// throws eng::nrbf::Error saying what is wrong and at which byte; the reader never allocates
// more than the input (and the limits below) can justify.

#include "engine/nrbf/Value.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace eng::nrbf {

struct ReadOptions {
    // Objects whose records sit inside another object's record (structs, mostly) may nest
    // this deep.
    std::size_t maxDepth = kDefaultMaxDepth;
    // Array items in the whole stream, nulls included. A run of nulls costs five bytes however
    // long it is, so this is what bounds memory for arrays of objects.
    std::size_t maxArrayItems = std::size_t{1} << 20;
};

// The result of reading one stream.
//
// A graph whose references form a cycle cannot be freed by reference counting alone, so when
// the stream had one, destroying (or assigning over) its Graph empties every node it read.
// Keep the Graph alive while using such nodes; acyclic graphs need no such care.
class Graph {
public:
    Graph() = default;
    Graph(Graph&& other) noexcept;
    Graph& operator=(Graph&& other) noexcept;
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;
    ~Graph();

    Value root;
    // Up to and including MessageEnd; whatever follows it is not looked at.
    std::size_t bytesRead = 0;

    bool cyclic() const { return !cycleOwners_.empty(); }

private:
    friend class ReaderImpl;
    void teardown() noexcept;
    std::vector<Value> cycleOwners_; // every class and array node, kept only for cyclic graphs
};

Graph read(std::span<const std::uint8_t> bytes, const ReadOptions& options = {});

} // namespace eng::nrbf
