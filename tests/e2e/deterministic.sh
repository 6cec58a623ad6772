#!/usr/bin/env bash
# Two headless runs with the same seed and inputs end in the same state.
set -euo pipefail
bin="$1"
a="$(mktemp -d)"; b="$(mktemp -d)"
trap 'rm -rf "$a" "$b"' EXIT
for d in "$a" "$b"; do
  # A day-old save makes the pests draw away-fragments from the seeded source.
  "$bin/scoopworks" --headless --frames 150 --seed 42 --data-dir "$d" --clock-offset -90000 >/dev/null 2>&1
  "$bin/scoopworks" --headless --frames 400 --seed 42 --data-dir "$d" --report "$d/r.json" 2>/dev/null
  "$bin/scoopworks-save" dump "$d/AAAA" | grep -v lastOffLineTime >"$d/save.json"
  grep -v -e lastOffLineTime -e offLineSecond -e offLineBuffSecond "$d/r.json" >"$d/state.json"
done
diff "$a/state.json" "$b/state.json"
diff "$a/save.json" "$b/save.json"
echo "deterministic: ok"
