#!/usr/bin/env bash
# Whole scenarios of play through the real binary: scripted touches and taps
# on the real screens, the simulated ad SDK, saves set up with the save tool,
# and the report and analytics.jsonl read back.
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
game() { "$bin/scoopworks" --headless "$@"; }
fail() { echo "scenarios: $*"; exit 1; }

source "$(dirname "$0")/../../tools/lib/play-setup.sh"

# Reads a report and checks a Python expression on it (r), naming the file.
check() { # report expression message
  python3 - "$1" "$2" "$3" <<'PY' || exit 1
import json, sys
r = json.load(open(sys.argv[1]))
if not eval(sys.argv[2]):
    print("scenarios:", sys.argv[3], "\n", json.dumps(r, indent=1)[:3000])
    sys.exit(1)
PY
}

# The named events appear in analytics.jsonl in this order (others may lie
# between them).
in_order() { # analytics-file name...
  python3 - "$@" <<'PY' || exit 1
import json, sys
names = [json.loads(l)["name"] for l in open(sys.argv[1])]
want, at = sys.argv[2:], 0
for w in want:
    try:
        at = names.index(w, at) + 1
    except ValueError:
        print("scenarios: analytics lacks", repr(w), "in order", want, "\n", names)
        sys.exit(1)
PY
}

# 1. A new game: flicking line 1 sells, the line's first level is bought in
# its level-up panel, the experience reaches level 2 and its reward is
# collected.
d="$dir/new"
cat >"$dir/new.json" <<JSON
[$(flicks 200 1200),
 {"frame": 1210, "tap": "LineManager/line0_1/EngineUI/LevelButton/BeltUpBtn"},
 {"frame": 1260, "tap": "MainUI/BeltLevelUpUI/bg/upButton"},
 {"frame": 1290, "tap": "MainUI/BeltLevelUpUI/bg/closeButton"},
 $(flicks 1340 2800),
 {"frame": 2810, "tap": "MainUI/TopPanel/TopBG/UpBtn"}]
JSON
game --frames 2870 --data-dir "$d" --script "$dir/new.json" --report "$dir/new-open.json" \
  >/dev/null 2>"$dir/err" || { cat "$dir/err"; fail "new game run failed"; }
check "$dir/new-open.json" '"UILevelUpPanel" in r["dialogs"] and r["engineDic"][0]["lv"] == 2' \
  "the level-up dialog is not up after the first line level"
rm -rf "$d"
sed -i 's/}]$/}, {"frame": 2880, "tap": "MainUI\/UILevelUpPanel\/PanelInfo\/CollectButton"}]/' "$dir/new.json"
game --frames 2900 --data-dir "$d" --script "$dir/new.json" --report "$dir/new.json.r" \
  >/dev/null 2>"$dir/err" || { cat "$dir/err"; fail "new game collect failed"; }
check "$dir/new.json.r" 'r["level"] == 2 and r["dialogs"] == [] and int(r["gold"]) > int(json.load(open("'"$dir/new-open.json"'"))["gold"])' \
  "collecting the level-up reward did not pay at level 2"
in_order "$d/analytics.jsonl" newPlayer Level-1 Guide_Drag PlayerLvUp_btn_Appear \
  PlayerLvUp_IsVIP_Appear '{"type":level,"level":2}' PlayerLvUp_IsVIP_1Click \
  'WhenKill__LineLvUp_Num:1'

# 2. Line 2 at level 95 (two more lines open, so it may rebirth): the video
# of its offer dialog takes it to 100, and a watched rebirth video brings it
# back to level 1 with one rebirth and +2 % on every line.
d="$dir/rebirth"
grow "$d" 30 "1:95 2:95 3:95 4:95" ""
cat >"$dir/rebirth.json" <<'JSON'
[{"frame": 300, "tap": "LineManager/line1_2/EngineUI/LevelButton/AdsUpBtn"},
 {"frame": 350, "tap": "MainUI/UITipPanel/PanelInfo/ADSAndDiamondButton/ADSButton"},
 {"frame": 700, "tap": "LineManager/line1_2/EngineUI/LevelButton/BeltUpBtn"},
 {"frame": 760, "tap": "MainUI/BeltLevelUpUI/bg/rebirthBG/rebirthButton"}]
JSON
game --frames 600 --data-dir "$d" --script "$dir/rebirth.json" --report "$dir/r100.json" 2>/dev/null ||
  fail "the video level-up run failed"
check "$dir/r100.json" 'r["engineDic"][1]["lv"] == 100 and r["globalSellScale"] == 100' \
  "the watched video did not take line 2 from 95 to 100"
grow "$d" 30 "1:95 2:95 3:95 4:95" ""
game --frames 1000 --data-dir "$d" --script "$dir/rebirth.json" --report "$dir/reborn.json" \
  >/dev/null 2>"$dir/err" || { cat "$dir/err"; fail "the rebirth run failed"; }
check "$dir/reborn.json" 'r["engineDic"][1]["lv"] == 1 and r["engineDic"][1]["rebirthLv"] == 1 and r["globalSellScale"] == 102 and r["engineDic"][2]["lv"] == 95' \
  "the rebirth did not reset line 2 and raise the sell scale by 2"
in_order "$d/analytics.jsonl" LineLvUp_PanelAppear LineLvUp_AdsBtnClick CountAllAds \
  LineLvUp_AdsShowed:2 reset_win_appear Reset01_Click CountAllAds Reset00_Ads:2

# 3. Line 2 opens for free at its level (5); line 3 (it opens at 8) opens at
# player level 7 after one video. Line 2 never offers videos, so the early
# opening is line 3's.
d="$dir/line2"
grow "$d" 5 "1:10" "2"
echo '[{"frame": 250, "tap": "LineManager/line1_2/EngineUI/beltUnlock/moneyBtn"}]' >"$dir/line2.json"
game --frames 270 --data-dir "$d" --script "$dir/line2.json" --report "$dir/line2.r" \
  >/dev/null 2>"$dir/err" || { cat "$dir/err"; fail "opening line 2 failed"; }
check "$dir/line2.r" 'r["maxUnlockEngineID"] == 2 and r["engineDic"][1]["state"] == 2 and r["gold"] == "0" and "OpenNewBeltEffectUI" in r["dialogs"]' \
  "line 2 did not open at level 5 with the new-line effect"
in_order "$d/analytics.jsonl" Level-1 Level-2
d="$dir/line3"
grow "$d" 7 "1:10 2:10" "3"
cat >"$dir/line3.json" <<'JSON'
[{"frame": 220, "down": true, "x": 270, "y": 250},
 {"frame": 230, "down": true, "x": 270, "y": 400},
 {"frame": 240, "down": true, "x": 270, "y": 550},
 {"frame": 255, "down": false, "x": 270, "y": 550},
 {"frame": 340, "tap": "LineManager/line2_3/EngineUI/beltUnlock/adsBtn"}]
JSON
game --frames 400 --data-dir "$d" --script "$dir/line3.json" --report "$dir/line3-playing.r" \
  >/dev/null 2>"$dir/err" || { cat "$dir/err"; fail "line 3's video run failed"; }
check "$dir/line3-playing.r" 'r["maxUnlockEngineID"] == 2 and r["engineDic"][2]["state"] == 0' \
  "line 3 opened before its video was watched"
grow "$d" 7 "1:10 2:10" "3"
game --frames 600 --data-dir "$d" --script "$dir/line3.json" --report "$dir/line3.r" \
  >/dev/null 2>"$dir/err" || { cat "$dir/err"; fail "line 3's video run failed"; }
check "$dir/line3.r" 'r["maxUnlockEngineID"] == 3 and r["engineDic"][2]["state"] == 2 and r["engineDic"][2]["unlockAdsNum"] == 1 and r["level"] == 7' \
  "one video did not open line 3 one level early"
in_order "$d/analytics.jsonl" LineUnlock_Click CountAllAds Level-2 Level-3 LineUnlock_Ads:2

# 4. Two starts ten minutes apart: the second offers the offline earnings of
# 600 s (a second or two more for the wall time of the first run), collect
# pays 3 times and the video 9 times.
d="$dir/away"
game --frames 150 --data-dir "$d" >/dev/null 2>&1
cp -r "$d" "$dir/away-video"; cp -r "$d" "$dir/away-nofill"
game --frames 290 --clock-offset 600 --data-dir "$d" --report "$dir/away.r" 2>/dev/null
check "$dir/away.r" '"UIOfflinePanel" in r["dialogs"] and 600 <= r["offlinePanel"]["seconds"] <= 605 and int(r["offlinePanel"]["collect"]) == 3 * int(r["offlinePanel"]["base"]) and int(r["offlinePanel"]["video"]) == 9 * int(r["offlinePanel"]["base"]) and r["gold"] == "0"' \
  "the second start does not offer 600 s of offline earnings at x3 and x9"
offer="$(python3 -c 'import json,sys; print(json.dumps(json.load(open(sys.argv[1]))["offlinePanel"]))' "$dir/away.r")"
# The dialog stays until it is answered: the same run again, collecting.
cp -r "$dir/away-video" "$dir/away-collect"
echo '[{"frame": 300, "tap": "MainUI/UIOfflinePanel/PanelInfo/CollectButton"}]' >"$dir/collect.json"
game --frames 320 --clock-offset 600 --data-dir "$dir/away-collect" --script "$dir/collect.json" \
  --report "$dir/collected.r" >/dev/null 2>"$dir/err" || { cat "$dir/err"; fail "collect failed"; }
check "$dir/collected.r" '"UIOfflinePanel" not in r["dialogs"] and "offlinePanel" not in r' \
  "collecting left the offline dialog up"
python3 - "$dir/collected.r" "$offer" <<'PY' || exit 1
import json, sys
r, o = json.load(open(sys.argv[1])), json.loads(sys.argv[2])
# The same absence to within the seconds the runs took; a run of line 1 at
# level 1 sells far less than the offer itself in that time.
gold, collect = int(r["gold"]), int(o["collect"])
assert collect * 0.98 <= gold <= collect * 1.05, ("collect paid", gold, "for", o)
PY
echo '[{"frame": 300, "tap": "MainUI/UIOfflinePanel/PanelInfo/AdsButton"}]' >"$dir/video.json"
game --frames 600 --clock-offset 600 --data-dir "$dir/away-video" --script "$dir/video.json" \
  --report "$dir/video.r" >/dev/null 2>"$dir/err" || { cat "$dir/err"; fail "the offline video failed"; }
python3 - "$dir/video.r" "$offer" <<'PY' || exit 1
import json, sys
r, o = json.load(open(sys.argv[1])), json.loads(sys.argv[2])
assert "UIOfflinePanel" not in r["dialogs"] and "offlinePanel" not in r, r["dialogs"]
gold, video = int(r["gold"]), int(o["video"])
assert video * 0.98 <= gold <= video * 1.05, ("the video paid", gold, "for", o)
PY
# 6. The analytics of that run, in order (born today: still a new player).
in_order "$dir/away-video/analytics.jsonl" newPlayer Level-1 WhenKill_IsBuff:1 newPlayer OffLine_IsVIP_Appear OffLine_IsVIP_2Click \
  CountAllAds OffLine_NotVIP_2Click_Ads:2 WhenKill_Drag_Num:0

# 5. No video ever fills: the waiting dialog counts 8 seconds from the tap
# (frame 300), then gives up; nothing is paid and the offline dialog is still
# there to collect.
d="$dir/away-nofill"
echo '{"videoFillRate": 0}' >"$d/platform.json"
cp -r "$d" "$dir/away-nofill2"
game --frames 770 --clock-offset 600 --data-dir "$d" --script "$dir/video.json" \
  --report "$dir/waiting.r" >/dev/null 2>"$dir/err" || { cat "$dir/err"; fail "the no-fill run failed"; }
check "$dir/waiting.r" '"LoadingADSPanel" in r["dialogs"] and r["gold"] == "0"' \
  "the waiting dialog is gone before its 8 seconds"
game --frames 900 --clock-offset 600 --data-dir "$dir/away-nofill2" --script "$dir/video.json" \
  --report "$dir/gaveup.r" >/dev/null 2>"$dir/err" || { cat "$dir/err"; fail "the no-fill run failed"; }
check "$dir/gaveup.r" '"LoadingADSPanel" not in r["dialogs"] and "UIOfflinePanel" in r["dialogs"] and r["gold"] == "0"' \
  "the waiting dialog did not give up after 8 seconds, or paid"
if grep -q CountAllAds "$dir/away-nofill2/analytics.jsonl"; then fail "a reward was counted without a video"; fi

echo "scenarios: ok"
