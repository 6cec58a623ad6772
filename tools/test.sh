#!/usr/bin/env bash
# Installs what building and testing need, builds everything with warnings as
# errors, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset ci >/dev/null
cmake --build --preset ci -j"$(nproc)"
ctest --preset ci -j"$(nproc)"
# A minute of fuzzing the save-file reader with sanitizers on.
bash fuzz/run.sh "${FUZZ_SECONDS:-60}"
