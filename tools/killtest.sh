#!/usr/bin/env bash
# Kills the headless game with SIGKILL at random moments while it saves many
# times a second, and checks after every kill that the save on disk reads and
# is no older than the last completed save but one.
#
#   tools/killtest.sh [ROUNDS] [BIN_DIR]
set -euo pipefail
rounds="${1:-200}"
bin="${2:-$(dirname "$0")/../build/release/bin}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
printf '{"autoSaveSeconds": 0.05, "saveJournal": true}\n' >"$dir/developer.json"

saved_time() { # prints lastOffLineTime of the save the game would read, or nothing
  for f in "$dir/AAAA" "$dir/AAAA.bak"; do
    [ -f "$f" ] || continue
    if out="$("$bin/scoopworks-save" dump "$f" 2>/dev/null)"; then
      printf '%s\n' "$out" | sed -n 's/.*"lastOffLineTime": \([0-9]*\).*/\1/p'
      return 0
    fi
  done
}

kills=0
for ((i = 1; i <= rounds; i++)); do
  "$bin/scoopworks" --headless --frames 100000000 --data-dir "$dir" 2>/dev/null &
  pid=$!
  # 50 to 400 ms: before, during and after the first save of a start.
  sleep "0.$(printf '%03d' $((50 + RANDOM % 350)))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  kills=$((kills + 1))
  [ -f "$dir/save-journal.txt" ] || continue # killed before the first save
  got="$(saved_time)"
  if [ -z "$got" ]; then
    echo "round $i: no readable save"; ls -la "$dir"; exit 1
  fi
  floor="$(tail -n 2 "$dir/save-journal.txt" | head -n 1)"
  if [ "$got" -lt "$floor" ]; then
    echo "round $i: save from $got is older than the last completed save but one ($floor)"; exit 1
  fi
  if ls "$dir"/*.bad-* >/dev/null 2>&1; then
    echo "round $i: a save did not read and was moved aside"; ls -la "$dir"; exit 1
  fi
done
echo "kill test: $kills kills, $(wc -l <"$dir/save-journal.txt") completed saves, every restart read a save no older than the last but one"
