#!/usr/bin/env bash
# Cross-builds the game for arm64 Linux as a packager would and checks that it
# plays the very game the desktop plays:
#
#   1. installs Debian's aarch64 cross compiler, qemu-user and the :arm64
#      -dev packages next to the desktop's (never removing one of those);
#   2. builds Box2D from Debian's source package twice, for x86-64 and
#      arm64, both with -ffp-contract=off like the game;
#   3. a host build (x86-64): the asset tools, the game and the save tool;
#   4. the cross build (arm64): the game and the test suites only, its
#      assets packed by the host build's tools, no librsvg, cairo or Python
#      for the target;
#   5. runs the suites that need no GL context or sound under qemu;
#   6. plays one scripted headless game with ten lines running on both
#      builds and compares the two reports, which must be the same.
#
# Prints the time of each stage and ends with "arm64-check: ok" or a failure.
# Everything goes below build/arm64-check (SW_ARM64_DIR). docs/arm64.md.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
out="$(realpath -m "${SW_ARM64_DIR:-build/arm64-check}")"
jobs="${JOBS:-$(nproc)}"
mkdir -p "$out"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

started=$(date +%s)
stage_start=$started
stage() {
  local now; now=$(date +%s)
  if [ -n "${stage_name:-}" ]; then
    printf 'arm64-check: %-34s %4d s\n' "$stage_name" $((now - stage_start))
  fi
  stage_name="$1"; stage_start=$now
}

# ---- packages -----------------------------------------------------------------
stage "packages"
bash tools/install-deps.sh >/dev/null
# What the game's target libraries need, for arm64. nlohmann-json, stb's
# headers and googletest's sources are architecture-free: the desktop's do.
# libjack-dev keeps SDL_mixer's MIDI dependency on the JACK the desktop has
# (jackd2's arm64 library would replace it).
ARM64_PACKAGES=(
  g++-aarch64-linux-gnu qemu-user-static dpkg-dev
  libsdl2-dev:arm64 libsdl2-mixer-dev:arm64 libjack-dev:arm64 libgmp-dev:arm64
  libcurl4-openssl-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64
  libfreetype-dev:arm64 libharfbuzz-dev:arm64 libstb-dev:arm64 libepoxy-dev:arm64
)
missing=()
update=0
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  $SUDO dpkg --add-architecture arm64
  update=1
fi
for p in "${ARM64_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# Box2D's source comes from Debian's source package: the same URIs as the
# binary packages, as deb-src.
src_list=/etc/apt/sources.list.d/scoopworks-deb-src.sources
if [ ! -f "$src_list" ]; then
  sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $SUDO tee "$src_list" >/dev/null
  update=1
fi
if [ $update -eq 1 ] || [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  pkgs=("${missing[@]}")
  # An arm64 package that cannot stand next to its desktop twin must stop the
  # check, never take the desktop's package away: look first, then install
  # with removals forbidden.
  if ! plan="$(apt-get install -s --no-remove --no-install-recommends "${pkgs[@]}" 2>&1)"; then
    echo "$plan" | tail -n 20
    echo "arm64-check: the arm64 packages cannot be installed next to the desktop's (above)"
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-remove --no-install-recommends \
    "${pkgs[@]}" >"$out/apt.log" 2>&1 || { tail -n 30 "$out/apt.log"; exit 1; }
fi

# ---- Box2D, both architectures ------------------------------------------------
# Debian's arm64 libbox2d is built with GCC's default contraction (fused
# multiply-add), so its physics would drift from the desktop's. Both builds
# use one from source with every rounding kept.
stage "box2d (both)"
b2src="$(find "$out/src" -maxdepth 1 -type d -name 'box2d-*' 2>/dev/null | head -n 1 || true)"
if [ -z "$b2src" ]; then
  mkdir -p "$out/src"
  (cd "$out/src" && apt-get source -qq box2d >"$out/src/apt-source.log" 2>&1) ||
    { tail -n 20 "$out/src/apt-source.log"; exit 1; }
  b2src="$(find "$out/src" -maxdepth 1 -type d -name 'box2d-*' | head -n 1)"
fi
build_box2d() {
  local arch="$1"; shift
  local dir="$out/box2d-$arch"
  if [ ! -f "$dir/prefix/lib/cmake/box2d/box2dConfig.cmake" ]; then
    cmake -S "$b2src" -B "$dir/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_INSTALL_PREFIX="$dir/prefix" -DCMAKE_INSTALL_LIBDIR=lib \
      -DCMAKE_C_FLAGS=-ffp-contract=off -DCMAKE_CXX_FLAGS=-ffp-contract=off \
      -DCMAKE_POSITION_INDEPENDENT_CODE=ON -DBUILD_SHARED_LIBS=OFF \
      -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF \
      "$@" >"$dir.log" 2>&1 || { tail -n 30 "$dir.log"; exit 1; }
    cmake --build "$dir/build" -j"$jobs" >>"$dir.log" 2>&1 || { tail -n 30 "$dir.log"; exit 1; }
    cmake --install "$dir/build" >>"$dir.log" 2>&1 || { tail -n 30 "$dir.log"; exit 1; }
  fi
}
toolchain="$root/cmake/toolchains/aarch64-linux-gnu.cmake"
build_box2d amd64
build_box2d arm64 -DCMAKE_TOOLCHAIN_FILE="$toolchain"

# ---- host build -----------------------------------------------------------------
stage "host build (x86-64)"
host="$out/host"
cmake -S . -B "$host" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSW_BUILD_TESTS=OFF -DSW_BUILD_BENCH=OFF \
  -DSW_BUILD_SIM=OFF -Dbox2d_DIR="$out/box2d-amd64/prefix/lib/cmake/box2d" >"$out/host.log" 2>&1 ||
  { tail -n 30 "$out/host.log"; exit 1; }
cmake --build "$host" -j"$jobs" --target scoopworks scoopworks-save sw_packtable sw_atlaspack \
  >>"$out/host.log" 2>&1 || { tail -n 40 "$out/host.log"; exit 1; }

# ---- cross build ------------------------------------------------------------------
stage "cross build (arm64)"
arm="$out/arm64"
cmake -S . -B "$arm" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSW_BUILD_BENCH=OFF -DSW_HOST_TOOLS="$host/SwHostTools.cmake" \
  -Dbox2d_DIR="$out/box2d-arm64/prefix/lib/cmake/box2d" >"$out/arm64.log" 2>&1 ||
  { tail -n 30 "$out/arm64.log"; exit 1; }
# The target's half must not have looked for the desktop-only libraries
# (a cache entry is NAME:TYPE=VALUE).
if grep -qiE '^[a-z0-9_]*(rsvg|cairo)[a-z0-9_-]*:' "$arm/CMakeCache.txt"; then
  grep -iE '^[a-z0-9_]*(rsvg|cairo)[a-z0-9_-]*:' "$arm/CMakeCache.txt"
  echo "arm64-check: the cross build looked for librsvg or cairo"
  exit 1
fi
cmake --build "$arm" -j"$jobs" --target scoopworks sw_tests >>"$out/arm64.log" 2>&1 ||
  { tail -n 40 "$out/arm64.log"; exit 1; }
file -L "$arm/bin/scoopworks" | grep -q "ARM aarch64" ||
  { file -L "$arm/bin/scoopworks"; echo "arm64-check: the cross build's game is not arm64"; exit 1; }
# The contraction rule, checked where it ends up: our code and Box2D, both
# linked statically into the game, hold no fused multiply-add. (Linked
# against a Box2D built with contraction on, as Debian's arm64 package is,
# the game has some 1,500; the game calls no std::fma.) The reports below do
# not show this: they hold no positions of belt items.
fused=$(aarch64-linux-gnu-objdump -d --no-show-raw-insn "$arm/bin/scoopworks" |
  grep -cE '\s(fmadd|fmsub|fnmadd|fnmsub|fmla|fmls)\s' || true)
if [ "$fused" -ne 0 ]; then
  echo "arm64-check: the arm64 game holds $fused fused multiply-add instructions: something was"
  echo "built without -ffp-contract=off (aarch64-linux-gnu-objdump -d shows where)"
  exit 1
fi
echo "arm64-check: the arm64 game holds no fused multiply-add"

# The multiarch loader and libc (see the toolchain file for why not the
# cross compiler's).
qemu=(qemu-aarch64-static -L /)
rm -f "$out"/tests*.log

# ---- suites under qemu -------------------------------------------------------------
# The logic suites, split over the cores. The emulator runs no GL driver:
# with no EGL vendor to load, the suites that draw skip themselves, as on a
# desktop without one (they are the renderer's, not the arm64 build's). The
# two long factory runs (half an hour and three minutes of play, a minute and
# a half natively and many times that here) repeat what the shorter
# scenarios check, as in tools/test.sh's repeated run;
# SW_ARM64_TEST_FILTER="*" runs them.
stage "suites under qemu"
filter="${SW_ARM64_TEST_FILTER:--FactoryScenarioTest.TenLinesForHalfAnHourLoseNothing:FactoryScenarioTest.SalesPerMinuteFollowTheSupply}"
pids=()
for ((i = 0; i < jobs; i++)); do
  GTEST_TOTAL_SHARDS=$jobs GTEST_SHARD_INDEX=$i SDL_AUDIODRIVER=dummy \
    __EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent "${qemu[@]}" "$arm/bin/sw_tests" --gtest_brief=1 \
    --gtest_filter="$filter" >"$out/tests.$i.log" 2>&1 &
  pids+=($!)
done
failed=()
for ((i = 0; i < jobs; i++)); do
  wait "${pids[$i]}" || failed+=("$i")
done
passed=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\./\1/p' "$out"/tests.*.log | awk '{s += $1} END {print s + 0}')
skipped=$(sed -n 's/^\[  SKIPPED \] \([0-9]*\) tests\?\./\1/p' "$out"/tests.*.log | awk '{s += $1} END {print s + 0}')
if [ ${#failed[@]} -gt 0 ]; then
  for i in "${failed[@]}"; do
    echo "---- shard $i ($out/tests.$i.log):"
    grep -E '^\[  FAILED  \]|Failure$|^qemu:' "$out/tests.$i.log" | head -n 20
  done
  echo "arm64-check: suites failed under qemu in ${#failed[@]} of $jobs shards"
  exit 1
fi
echo "arm64-check: suites under qemu: $passed passed, $skipped skipped (the GL ones), in $jobs shards"

# ---- one scripted game on both ------------------------------------------------------
# Ten lines at level 30, two days away (past the day that an absence pays
# for at most, so the second or so the emulator takes to load does not change
# the reward), the offline reward collected, a drag
# across the belts, then a minute of play in all, so the belts, the physics
# and the sales have run for a while, with the clock, seed, language and time
# zone pinned as tests/e2e/deterministic.sh pins them. Reports at 20 s, 40 s
# and the end are compared.
stage "scripted game (both)"
game="$out/game"
rm -rf "$game"; mkdir -p "$game"
pinned_at=1773144000
SW_BIN="$host/bin" bash tools/factory-save.sh "$game/save" 10 30 >/dev/null
"$host/bin/scoopworks-save" dump "$game/save/AAAA" >"$game/save.json"
ticks=$(((pinned_at - 2 * 86400) * 10000000 + 621355968000000000))
sed -i "s/\"lastOffLineTime\": [0-9]*/\"lastOffLineTime\": $ticks/" "$game/save.json"
"$host/bin/scoopworks-save" load "$game/save.json" "$game/save/AAAA"
cat >"$game/play.json" <<'JSON'
[{"frame": 200, "tap": "MainUI/UIOfflinePanel/PanelInfo/CollectButton"},
 {"frame": 260, "down": true, "x": 270, "y": 700},
 {"frame": 265, "down": true, "x": 270, "y": 560},
 {"frame": 270, "down": false, "x": 270, "y": 400},
 {"frame": 1200, "report": "REPORTS/r1200.json"},
 {"frame": 2400, "report": "REPORTS/r2400.json"}]
JSON
play() {
  local name="$1"; shift
  rm -rf "$game/$name"; mkdir -p "$game/$name"
  cp -r "$game/save" "$game/$name/data"
  sed "s|REPORTS|$game/$name|" "$game/play.json" >"$game/$name/play.json"
  TZ=UTC SDL_AUDIODRIVER=dummy __EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent "$@" --headless --frames 3600 --seed 7 --language 1 \
    --clock-offset $((pinned_at - $(date +%s))) --data-dir "$game/$name/data" \
    --script "$game/$name/play.json" --report "$game/$name/end.json" 2>"$game/$name/err" ||
    { cat "$game/$name/err"; echo "arm64-check: the $name game failed"; exit 1; }
  # The clock runs from the pinned instant in real time, so the quit time and
  # the seconds counted away (loading takes longer under the emulator) depend
  # on how long the run took; nothing else may.
  for r in r1200 r2400 end; do
    sed -e 's/"lastOffLineTime": [0-9]*,/"lastOffLineTime": "pinned",/' \
        -e 's/"offLine\(Buff\)\?Second": [0-9]*,/"offLine\1Second": "pinned",/' \
      "$game/$name/$r.json" >"$game/$name/$r.cmp.json"
  done
}
play x86-64 "$host/bin/scoopworks"
play arm64 "${qemu[@]}" "$arm/bin/scoopworks"
gold() { sed -n 's/^  "gold": "\([0-9]*\)",/\1/p' "$1"; }
if [ "$(gold "$game/x86-64/r1200.json")" = "$(gold "$game/x86-64/end.json")" ]; then
  echo "arm64-check: the factory sold nothing between 20 s and the end: the comparison would show little"
  exit 1
fi
for r in r1200 r2400 end; do
  if ! diff -u "$game/x86-64/$r.cmp.json" "$game/arm64/$r.cmp.json" >"$game/$r.diff"; then
    head -n 60 "$game/$r.diff"
    echo "arm64-check: the arm64 game's report at $r differs from the x86-64 one ($game/$r.diff)"
    exit 1
  fi
done
echo "arm64-check: reports at frames 1200, 2400 and 3600 match (gold $(gold "$game/x86-64/r1200.json") -> $(gold "$game/x86-64/end.json"))"
stage ""
echo "arm64-check: total $(($(date +%s) - started)) s"
echo "arm64-check: ok"
