// Cost of the money formatters, which redraw the top bar and every floating
// sale price several times a second. Amounts of 10, 100 and 600 digits cover
// the early game, mid game and the far end of the unit table.

#include "game/base/UnitFormat.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

// Same shape as the real unit table: "", K, M, B, T, then two-letter suffixes.
const std::vector<std::string>& units() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> u = {"", "K", "M", "B", "T"};
        for (char first = 'a'; u.size() < 230; ++first) {
            for (char second = 'a'; second <= 'z' && u.size() < 230; ++second) {
                u.push_back(std::string{first, second});
            }
        }
        return u;
    }();
    return list;
}

// A fixed amount with the given number of digits and no zero runs.
BigInteger amount(int digits) {
    std::string text;
    for (int i = 0; i < digits; ++i)
        text.push_back(static_cast<char>('1' + (i * 7) % 9));
    return *BigInteger::parse(text);
}

void BM_UnitString(benchmark::State& state) {
    const BigInteger n = amount(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(unitformat::getUnitString(n, units()));
}

void BM_UnitOnePointString(benchmark::State& state) {
    const BigInteger n = amount(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(unitformat::getUnitOnePointString(n, units()));
}

void BM_UnitMorePointString(benchmark::State& state) {
    const BigInteger n = amount(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(unitformat::getUnitMorePointString(n, 3, units()));
    }
}

void BM_UnitSpaceString(benchmark::State& state) {
    const BigInteger n = amount(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(unitformat::getUnitSpaceString(n, 5, units()));
    }
}

BENCHMARK(BM_UnitString)->Arg(10)->Arg(100)->Arg(600);
BENCHMARK(BM_UnitOnePointString)->Arg(10)->Arg(100)->Arg(600);
BENCHMARK(BM_UnitMorePointString)->Arg(10)->Arg(100)->Arg(600);
BENCHMARK(BM_UnitSpaceString)->Arg(10)->Arg(100)->Arg(600);

} // namespace
