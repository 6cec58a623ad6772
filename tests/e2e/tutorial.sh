#!/usr/bin/env bash
# The tutorial's first steps in scripted play from an empty data directory:
# drag line 1 until it sells, tap its level button, buy one level in the
# panel (its close button refused until then); the step reached is kept by
# the save for the next start.
set -euo pipefail
bin="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../../tools/lib/play-setup.sh"

guide_index() { python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["guideIndex"])' "$1"; }
play() { # frames script report
  "$bin/scoopworks" --headless --frames "$1" --data-dir "$work/data" --script "$2" --report "$3" \
    >/dev/null 2>"$work/err" || { echo "scripted run failed:"; cat "$work/err"; exit 1; }
}

panel=MainUI/BeltLevelUpUI/bg
cat >"$work/sell.json" <<JSON
[$(flicks 200 700)]
JSON
play 720 "$work/sell.json" "$work/sold.json"
[ "$(guide_index "$work/sold.json")" = 1 ] || { echo "no first sale ended the drag step"; exit 1; }

# The close tap while the buy step runs leaves the panel open.
cat >"$work/panel.json" <<JSON
[{"frame": 200, "tap": "LineManager/line0_1/EngineUI/LevelButton/BeltUpBtn"},
 {"frame": 260, "tap": "$panel/closeButton"},
 {"frame": 280, "tap": "$panel/upButton"}]
JSON
play 290 "$work/panel.json" "$work/bought.json"
python3 - "$work/bought.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
assert r["guideIndex"] == 6, r["guideIndex"]
assert "BeltLevelUpUI" in r["dialogs"], ("the close button closed the panel in the buy step", r["dialogs"])
PY

# Started again between the buy and the close step: the panel is closed
# already, so the close step counts as done, and stays so.
echo '[]' >"$work/none.json"
play 200 "$work/none.json" "$work/again.json"
[ "$(guide_index "$work/again.json")" = 7 ] || { echo "the restart did not resume after the panel steps"; exit 1; }
play 150 "$work/none.json" "$work/third.json"
[ "$(guide_index "$work/third.json")" = 7 ] || { echo "guideIndex was not kept"; exit 1; }
