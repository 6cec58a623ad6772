#!/usr/bin/env bash
# Builds the stream fuzzer into build/fuzz and runs it for SECONDS (default 60) on a corpus
# seeded from the sample streams. Extra arguments go to the fuzzer. Exits non-zero when the
# fuzzer finds a failing input; it is kept in build/fuzz/artifacts/.
#
#   bash fuzz/run.sh 600
set -euo pipefail

seconds="${1:-60}"
shift || true
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build/fuzz"
cxx="${FUZZ_CXX:-clang++-14}"

mkdir -p "$out/corpus" "$out/artifacts"
"$cxx" -std=c++20 -O1 -g -fno-omit-frame-pointer \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root" "$root"/engine/nrbf/*.cpp "$root/fuzz/nrbf_fuzz.cpp" -o "$out/nrbf_fuzz"

for seed in "$root"/tests/data/nrbf/*.dat "$root"/fuzz/seeds/*; do
    [ -f "$seed" ] && cp "$seed" "$out/corpus/seed-$(basename "$seed")"
done

"$out/nrbf_fuzz" "$out/corpus" \
    -dict="$root/fuzz/nrbf.dict" \
    -max_total_time="$seconds" \
    -max_len=8192 \
    -timeout=10 \
    -rss_limit_mb=2048 \
    -print_final_stats=1 \
    -artifact_prefix="$out/artifacts/" \
    "$@"
