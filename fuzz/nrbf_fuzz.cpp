// libFuzzer target for the stream reader. Any input must either read or throw
// eng::nrbf::Error; whatever reads must also write, the written bytes must read back, and
// writing that again must give the very same bytes. Anything else aborts so the fuzzer keeps
// the input.

#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace eng::nrbf;
    Graph graph;
    try {
        graph = read(std::span<const std::uint8_t>(data, size));
    } catch (const Error&) {
        return 0;
    }
    std::vector<std::uint8_t> once;
    std::vector<std::uint8_t> twice;
    try {
        once = write(graph.root);
        Graph back = read(once);
        twice = write(back.root);
    } catch (const Error& e) {
        std::fprintf(stderr, "accepted input does not round-trip: %s\n", e.what());
        std::abort();
    }
    if (once != twice) {
        std::fprintf(stderr, "rewriting is not stable (%zu vs %zu bytes)\n", once.size(),
                     twice.size());
        std::abort();
    }
    return 0;
}
