// Saving and loading a late-game archive (40 lines, 12 pests, buffs): what
// the game does each time it goes to the background, and once at start-up.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/save/ArchiveCodec.h"
#include "game/save/BinarySaver.h"
#include "tests/support/SampleArchive.h"

namespace {
void BM_EncodeArchive(benchmark::State& state) {
    const Archive a = testing_support::fullArchive();
    std::size_t bytes = 0;
    for (auto _ : state) bytes = encodeArchive(a).size();
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeArchive);

void BM_DecodeArchive(benchmark::State& state) {
    const std::string bytes = encodeArchive(testing_support::fullArchive());
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(decodeArchive(bytes, error));
}
BENCHMARK(BM_DecodeArchive);

// The whole save path: encode, write a temporary file, fsync, rename, keep
// the backup, fsync the directory.
void BM_SaveArchiveFile(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "sw-save-bench";
    std::filesystem::create_directories(dir);
    const Archive a = testing_support::fullArchive();
    BinarySaver saver;
    std::string error;
    for (auto _ : state)
        if (!saver.SerializeObject(a, dir / "AAAA", error)) state.SkipWithError(error.c_str());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveArchiveFile)->Unit(benchmark::kMicrosecond);

void BM_LoadArchiveFile(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "sw-load-bench";
    std::filesystem::create_directories(dir);
    BinarySaver saver;
    std::string error;
    saver.SerializeObject(testing_support::fullArchive(), dir / "AAAA", error);
    for (auto _ : state) benchmark::DoNotOptimize(saver.DeserializeObject(dir / "AAAA", error));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadArchiveFile)->Unit(benchmark::kMicrosecond);
} // namespace
