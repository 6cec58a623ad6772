#!/usr/bin/env bash
# Installs what building and testing need, builds everything with warnings as
# errors, fuzzes the save-file reader for a minute, and runs every test (and
# the unit suites three times over in one process); then
# runs every test again built with AddressSanitizer and UBSan (the asan
# preset, whose test environment holds the sanitizer options).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset ci >/dev/null
cmake --build --preset ci -j"$(nproc)"

# The fuzzer prints a line per new input; keep them in a log and show the
# summary, or the end of the log when it found something.
mkdir -p build
if ! bash fuzz/run.sh "${FUZZ_SECONDS:-60}" >build/fuzz.log 2>&1; then
  tail -n 60 build/fuzz.log
  echo "fuzzing the save-file reader found a failure (see build/fuzz/artifacts/)"
  exit 1
fi
grep -E "^(Done|stat::number_of_executed_units|stat::average_exec_per_sec)" build/fuzz.log || true

ctest --preset ci -j"$(nproc)"
# The suites must also pass repeated in one process: no cache or registry may
# keep what an earlier test left behind.
# The two long factory runs (half an hour and three minutes of play) repeat
# nothing the shorter scenarios do not, and would triple the run's time.
./build/ci/bin/sw_tests --gtest_repeat=3 --gtest_brief=1 \
  --gtest_filter='-FactoryScenarioTest.TenLinesForHalfAnHourLoseNothing:FactoryScenarioTest.SalesPerMinuteFollowTheSupply' \
  >build/repeat.log 2>&1 ||
  { tail -n 60 build/repeat.log; echo "the suites fail when repeated in one process"; exit 1; }
tail -n 2 build/repeat.log

cmake --preset asan >/dev/null
cmake --build --preset asan -j"$(nproc)"
ctest --preset asan -j"$(nproc)"
