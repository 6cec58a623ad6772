#!/usr/bin/env bash
# The whole game played headless from an empty data folder: the tutorial
# and the first sale, returns a day apart to the first rebirth, the first
# pest caught, and every screen opened once, each checked open and kept as
# a screenshot, then the analytics in order. tools/whole_game.py says what
# each phase does and why it waits as long as it does.
#
# Screenshots, reports and logs stay in $WHOLE_GAME_OUT (default:
# whole-game/ in the folder the test runs in) for a look afterwards.
set -euo pipefail
bin="$1"
out="${WHOLE_GAME_OUT:-$PWD/whole-game}"
python3 "$(dirname "$0")/../../tools/whole_game.py" "$bin" "$out"
