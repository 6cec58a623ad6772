#!/usr/bin/env bash
# The daily VIP boosts across starts: a boost taken on the main screen is
# gone for the rest of the day, and the first start of the next calendar
# day gives five again.
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

left() { # the boosts left in the saved preferences
  python3 - "$dir/data/prefs.json" <<'PY'
import json, sys
prefs = json.load(open(sys.argv[1]))
print(json.loads(prefs["UserData"])["subscribedCount"])
PY
}
expect_left() { # run name, count
  local got
  got="$(left)"
  [ "$got" = "$2" ] || { echo "$1: expected $2 boosts left, the save holds $got"; exit 1; }
}

echo '[{"frame": 250, "tap": "MainUI/EventBar/VipBoostButton"}]' >"$dir/tap.json"
"$bin/scoopworks" --headless --frames 300 --data-dir "$dir/data" --script "$dir/tap.json" \
  >"$dir/run1.log" 2>&1
grep -q '"VIPbuff_Click"' "$dir/data/analytics.jsonl" ||
  { echo "the tap took no boost:"; cat "$dir/data/analytics.jsonl"; exit 1; }
expect_left "first run" 4

"$bin/scoopworks" --headless --frames 150 --data-dir "$dir/data" >"$dir/run2.log" 2>&1
expect_left "the same day" 4

"$bin/scoopworks" --headless --frames 150 --data-dir "$dir/data" --clock-offset 86400 \
  >"$dir/run3.log" 2>&1
expect_left "the next day" 5
echo "vip boost days: ok"
