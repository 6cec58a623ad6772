#!/usr/bin/env bash
# Two headless runs against one data directory: the first is a new player,
# the second a returning one whose progress came back from the save.
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

run() {
  "$bin/scoopworks" --headless --frames 240 --seed 7 --data-dir "$dir" --report "$dir/report-$1.json"
}

expect() { # file, json fragment
  if ! grep -q -- "$2" "$1"; then
    echo "expected $2 in $1:"; cat "$1"; exit 1
  fi
}

run 1
expect "$dir/report-1.json" '"scene": "game"'
expect "$dir/report-1.json" '"level": 1,'
expect "$dir/report-1.json" '"gold": "0"'
expect "$dir/report-1.json" '"loginNum": 1,'
expect "$dir/report-1.json" '"loginDay": 1,'
expect "$dir/report-1.json" '"maxUnlockEngineID": 1,'
# The first start opens line 1's progression, once, in the analytics file.
starts() { grep -c '"kind":"progression","name":"Level-1","status":"Start"' "$dir/analytics.jsonl" || true; }
[ "$(starts)" = 1 ] || { echo "a first start should send one Level-1 start:"; cat "$dir/analytics.jsonl"; exit 1; }
test -f "$dir/AAAA" || { echo "no save after closing"; exit 1; }

run 2
expect "$dir/report-2.json" '"loginNum": 2,'
expect "$dir/report-2.json" '"loginDay": 1,'
if [ "$(starts)" != 1 ]; then
  echo "a returning player was counted as new"; exit 1
fi

# A day later the same save counts a second login day.
"$bin/scoopworks" --headless --frames 240 --data-dir "$dir" --clock-offset 86400 \
  --report "$dir/report-3.json"
expect "$dir/report-3.json" '"loginNum": 3,'
expect "$dir/report-3.json" '"loginDay": 2,'
expect "$dir/report-3.json" '"offlineEarnings(8640'
# Offered once: nothing is left to offer again on the next return.
expect "$dir/report-3.json" '"offLineSecond": 0,'
echo "two runs: ok"
