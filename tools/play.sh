#!/usr/bin/env bash
# Installs what the game needs, builds it and opens it in a window, as a
# phone would show it. The mouse is the finger: press, drag and release.
# Minimising the window is sending the app to the background, and closing it
# is leaving the app: both save, exactly as on a phone. Extra arguments go to
# the game (try --help; --data-dir DIR plays on another save).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play.sh: no display to open a window on; for a run without one use" >&2
  echo "  build/release/bin/scoopworks --headless --frames 600 --screenshot shot.png" >&2
  exit 2
fi
bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target scoopworks
echo "play.sh: the mouse is the finger; close the window to save and leave"
exec ./build/release/bin/scoopworks "$@"
