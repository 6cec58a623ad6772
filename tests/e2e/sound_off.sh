#!/usr/bin/env bash
# The sound switch across restarts: a factory with sound on plays clips
# (sales, a tapped button), the same factory with "soundOpen" 0 plays none,
# and the switch is still 0 after the game has saved and started again.
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
source "$(dirname "$0")/../../tools/lib/play-setup.sh"

cat >"$dir/tap.json" <<'JSON'
[{"frame": 200, "tap": "MainUI/EventBar/VipBoostButton"}]
JSON
run() { # data-dir report
  "$bin/scoopworks" --headless --frames 420 --seed 3 --data-dir "$1" --script "$dir/tap.json" \
    --report "$2" >/dev/null 2>"$2.err" || { echo "run failed:"; cat "$2.err"; exit 1; }
}
sound() { python3 -c 'import json,sys; s=json.load(open(sys.argv[1]))["sound"]; print(s["on"], s["played"])' "$1"; }

grow "$dir/on" 12 "1:30 2:20 3:10" "4"
run "$dir/on" "$dir/on.json"
read -r on played < <(sound "$dir/on.json")
[ "$on" = True ] && [ "$played" -gt 0 ] || { echo "sound on played nothing: $on $played"; exit 1; }

grow "$dir/off" 12 "1:30 2:20 3:10" "4"
python3 - "$dir/off/prefs.json" <<'PY'
import json, sys
prefs = json.load(open(sys.argv[1]))
prefs["soundOpen"] = 0
json.dump(prefs, open(sys.argv[1], "w"))
PY
rm -f "$dir/off/prefs.json.sum" "$dir/off/prefs.json.bak"
for n in 1 2; do
  run "$dir/off" "$dir/off-$n.json"
  read -r on played < <(sound "$dir/off-$n.json")
  [ "$on" = False ] && [ "$played" = 0 ] || { echo "run $n with sound off: $on $played"; exit 1; }
done
python3 -c 'import json,sys; assert json.load(open(sys.argv[1]))["soundOpen"] == 0' "$dir/off/prefs.json" ||
  { echo "the switch did not survive the saves"; exit 1; }
echo "sound off: ok"
