#!/usr/bin/env bash
# The free items' cool-downs across starts of the real game: a clock set back
# a day neither ends one nor lengthens it, and a later break runs it out at
# zero.
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

cooldown() { # the seconds left of the named cool-down in the saved preferences
  python3 - "$dir/data/prefs.json" "$1" <<'PY'
import json, sys
prefs = json.load(open(sys.argv[1]))
print(json.loads(prefs.get("AllBuff", "{}")).get(sys.argv[2], 0))
PY
}
set_cooldowns() { # bonus seconds, diamond seconds
  python3 - "$dir/data/prefs.json" "$1" "$2" <<'PY'
import json, sys
path = sys.argv[1]
prefs = json.load(open(path))
prefs["AllBuff"] = json.dumps({"Bonus": int(sys.argv[2]), "Diamond": int(sys.argv[3])})
json.dump(prefs, open(path, "w"))
PY
  # Edited by hand: read by its format alone, as a file from before checksums.
  rm -f "$dir/data/prefs.json.sum" "$dir/data/prefs.json.bak"
}
run() { # run name, clock offset
  "$bin/scoopworks" --headless --frames 150 --data-dir "$dir/data" --clock-offset "$2" \
    >"$dir/$1.log" 2>&1 || { echo "$1 failed:"; cat "$dir/$1.log"; exit 1; }
}

run first 0
set_cooldowns 300 1000

run clock_back -86400
bonus="$(cooldown Bonus)"
diamond="$(cooldown Diamond)"
[ "$bonus" -gt 290 ] && [ "$bonus" -le 300 ] ||
  { echo "clock set back: the free box's 300 s cool-down is now $bonus"; exit 1; }
[ "$diamond" -gt 990 ] && [ "$diamond" -le 1000 ] ||
  { echo "clock set back: the free diamonds' 1000 s cool-down is now $diamond"; exit 1; }

# Ten minutes later by the clock the last run went by.
run break $((-86400 + 600))
bonus="$(cooldown Bonus)"
diamond="$(cooldown Diamond)"
[ "$bonus" = 0 ] || { echo "after a 10-minute break the free box still cools for $bonus s"; exit 1; }
[ "$diamond" -gt 380 ] && [ "$diamond" -le 400 ] ||
  { echo "after a 10-minute break the free diamonds cool for $diamond s"; exit 1; }
echo "shop cool-downs: ok"
