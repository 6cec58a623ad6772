#!/usr/bin/env bash
# Scripted headless play: screenshots at chosen frames, taps by path, the
# report of what is on screen, and scripts or taps that cannot run fail the
# run with the step named.
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
game() { "$bin/scoopworks" --headless --data-dir "$dir/data" "$@"; }
is_png() { [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ]; }

# Screenshots from a script step, from --screenshot N:FILE (twice) and of the
# last frame; a tap on an element that is shown passes.
cat >"$dir/play.json" <<'JSON'
[{"frame": 5, "screenshot": "SHOTS/step.png"},
 {"frame": 290, "tap": "MainUI"},
 {"frame": 300, "down": true, "x": 270, "y": 700},
 {"frame": 310, "down": false, "x": 270, "y": 400}]
JSON
sed -i "s|SHOTS|$dir|" "$dir/play.json"
game --frames 320 --script "$dir/play.json" --screenshot "20:$dir/a.png" \
    --screenshot "300:$dir/b.png" --screenshot "$dir/last.png" --report "$dir/report.json" \
    >/dev/null 2>"$dir/err" || { echo "scripted run failed:"; cat "$dir/err"; exit 1; }
for f in step a b last; do
    is_png "$dir/$f.png" || { echo "$f.png was not written as a PNG"; exit 1; }
done
grep -q '"windows"' "$dir/report.json" || { echo "the report lists no windows"; exit 1; }
grep -q '"dialogs"' "$dir/report.json" || { echo "the report lists no dialogs"; exit 1; }

# A screenshot the run ends before is a failure, not a silent success.
status=0
game --frames 10 --screenshot "50:$dir/late.png" >/dev/null 2>"$dir/err" || status=$?
[ "$status" -eq 1 ] || { echo "late screenshot: status $status"; exit 1; }
grep -q "at frame 50 not taken" "$dir/err" || { echo "late screenshot not explained:"; cat "$dir/err"; exit 1; }

# Two hours away: the report shows the offline dialog with what it pays, and
# a tap on its collect button by path pays the collect amount and closes it.
game --frames 150 --clock-offset -7200 --data-dir "$dir/away" >/dev/null 2>&1
cp -r "$dir/away" "$dir/away2"
game --frames 200 --data-dir "$dir/away" --report "$dir/offline.json" >/dev/null 2>&1
python3 - "$dir/offline.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
assert "UIOfflinePanel" in r["dialogs"], r["dialogs"]
o = r["offlinePanel"]
assert o["seconds"] == 7200, o
assert int(o["collect"]) == 3 * int(o["base"]) and int(o["video"]) == 9 * int(o["base"]), o
PY
echo '[{"frame": 200, "tap": "MainUI/UIOfflinePanel/PanelInfo/CollectButton"}]' >"$dir/collect.json"
game --frames 210 --data-dir "$dir/away2" --script "$dir/collect.json" --report "$dir/collected.json" \
    >/dev/null 2>"$dir/err" || { echo "collect tap failed:"; cat "$dir/err"; exit 1; }
python3 - "$dir/offline.json" "$dir/collected.json" <<'PY'
import json, sys
before, after = (json.load(open(f)) for f in sys.argv[1:])
assert "offlinePanel" not in after and "UIOfflinePanel" not in after["dialogs"], after["dialogs"]
assert int(after["gold"]) >= int(before["offlinePanel"]["collect"]), (after["gold"], before["offlinePanel"])
PY

# A tap on what is not there ends the run with the step and the path named.
echo '[{"frame": 1, "down": false}, {"frame": 290, "tap": "MainUI/NoSuchPanel/Button"}]' >"$dir/bad.json"
status=0
game --frames 400 --script "$dir/bad.json" >/dev/null 2>"$dir/err" || status=$?
[ "$status" -eq 2 ] || { echo "bad tap: status $status"; cat "$dir/err"; exit 1; }
grep -q "bad.json: step 1: .*MainUI/NoSuchPanel/Button" "$dir/err" ||
    { echo "bad tap not explained:"; cat "$dir/err"; exit 1; }

# A script that does not read is refused before the game starts, in one line.
echo '[{"frame": 3, "tap": ""}]' >"$dir/empty.json"
status=0
out="$(game --frames 5 --script "$dir/empty.json" 2>&1 >/dev/null)" || status=$?
[ "$status" -eq 2 ] && [ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] ||
    { echo "bad script: status $status: $out"; exit 1; }
echo "script play: ok"
