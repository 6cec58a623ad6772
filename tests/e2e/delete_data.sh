#!/usr/bin/env bash
# The player deletes their data from the settings panel: the game closes,
# leaves neither the save nor the preferences behind, and the next start
# from the same data directory is a new game.
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
source "$(dirname "$0")/../../tools/lib/play-setup.sh"

grow "$dir" 8 "1:12 2:30 3:5" "4"
cat >"$dir/s.json" <<JSON
[{"frame": 300, "tap": "MainUI/TopPanel/TopBG/SetBtn"},
 {"frame": 340, "tap": "MainUI/setUI/PanelInfo/secretBtn"},
 {"frame": 380, "tap": "MainUI/secretUI/dataMgrUI/btnbg/deleteBtn"}]
JSON
"$bin/scoopworks" --headless --frames 2000 --language 7 --data-dir "$dir" --script "$dir/s.json" \
  --report "$dir/report-1.json" >"$dir/log-1" 2>&1 || { cat "$dir/log-1"; exit 1; }
grep -q '"quitGame()"' "$dir/report-1.json" || { echo "the game did not quit:"; cat "$dir/report-1.json"; exit 1; }
for f in AAAA AAAA.bak AAAA.sum prefs.json prefs.json.bak prefs.json.sum; do
  if [ -e "$dir/$f" ]; then echo "$f is still there after the deletion"; ls -la "$dir"; exit 1; fi
done

"$bin/scoopworks" --headless --frames 240 --data-dir "$dir" --report "$dir/report-2.json" >/dev/null 2>&1
for want in '"level": 1,' '"loginNum": 1,' '"maxUnlockEngineID": 1,'; do
  grep -q -- "$want" "$dir/report-2.json" || { echo "not a new game ($want):"; cat "$dir/report-2.json"; exit 1; }
done
echo "delete data: ok"
