#!/usr/bin/env bash
# Screenshots of every screen of the game in English, Chinese and Arabic, for
# a look at clipping, overflow, missing glyphs and overlaps:
#
#   tools/screens.sh /tmp/screens          # binaries from $SW_BIN, default build/ci/bin
#
# Writes OUTDIR/<language>/<screen>.png. Each screen is reached by a headless
# run with a scripted play on a save made for it; the language panel, which
# only the settings reach, and the event panels come from template previews.
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: $0 OUTDIR" >&2
  exit 2
fi
out="$1"
bin="${SW_BIN:-build/ci/bin}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A run that fails is reported at the end; the other screens are still made.
game() {
  "$bin/scoopworks" --headless "$@" >/dev/null 2>>"$work/log" ||
    echo "ERROR: run failed: $*" >>"$work/log"
}

source "$(dirname "$0")/lib/play-setup.sh"

# Changes a save made by grow: a Python statement on the archive as `s`.
edit_save() { # dir statement
  "$bin/scoopworks-save" dump "$1/AAAA" >"$1/edit.json"
  python3 - "$1/edit.json" "$2" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
exec(sys.argv[2])
json.dump(s, open(sys.argv[1], "w"))
PY
  "$bin/scoopworks-save" load "$1/edit.json" "$1/AAAA" >/dev/null
}

for lang in en:1 zh:0 ar:7; do
  name="${lang%%:*}"; id="${lang##*:}"
  o="$out/$name"
  mkdir -p "$o"
  run() { game --language "$id" "$@"; }

  # The main screen of a grown factory (it shows the newest lines), line 2's
  # level-up panel.
  grow "$work/main" 8 "1:12 2:30 3:5" "4"
  cat >"$work/s.json" <<JSON
[{"frame": 300, "screenshot": "$o/main.png"},
 {"frame": 310, "tap": "LineManager/line1_2/EngineUI/LevelButton/BeltUpBtn"},
 {"frame": 360, "screenshot": "$o/line-levelup.png"}]
JSON
  run --frames 370 --data-dir "$work/main" --script "$work/s.json"

  # The event bar: a random offer over three running buffs (the day's VIP
  # boosts used up, or no offer comes); the offer shows from about frame
  # 2020 for ten seconds.
  NO_VIP_BOOSTS=1 grow "$work/evb" 8 "1:12 2:30 3:5 4:3" "5" 5 "6:250:300 1:40:60 3:55:60"
  echo "[{\"frame\": 2200, \"screenshot\": \"$o/event-bar.png\"}]" >"$work/s.json"
  run --frames 2210 --data-dir "$work/evb" --script "$work/s.json"

  # A daily VIP boost: the super acceleration with the factory camera's
  # bloom and radial blur. Then the dashboard from its button, at rest and
  # after three boosts paid with diamonds.
  USER_DATA='"CurrentDiamond": 20' grow "$work/vip" 8 "1:12 2:30 3:5 4:3" "5" 5
  cat >"$work/s.json" <<JSON
[{"frame": 300, "tap": "MainUI/EventBar/VipBoostButton"},
 {"frame": 420, "screenshot": "$o/super-accelerate.png"},
 {"frame": 430, "tap": "MainUI/EventBar/DashboardBtn"},
 {"frame": 480, "screenshot": "$o/dashboard-game-0.png"},
 {"frame": 490, "tap": "MainUI/Dashboard/Panel/DiamondButton"},
 {"frame": 520, "tap": "MainUI/Dashboard/Panel/DiamondButton"},
 {"frame": 550, "tap": "MainUI/Dashboard/Panel/DiamondButton"},
 {"frame": 610, "screenshot": "$o/dashboard-game-3.png"}]
JSON
  run --frames 620 --data-dir "$work/vip" --script "$work/s.json"

  # Line 2 at 95: the offer dialog, its video, then the rebirth state at 100
  # and the notice of a diamond rebirth without diamonds.
  grow "$work/reb" 30 "1:95 2:95 3:95 4:95" ""
  cat >"$work/s.json" <<JSON
[{"frame": 300, "tap": "LineManager/line1_2/EngineUI/LevelButton/AdsUpBtn"},
 {"frame": 340, "screenshot": "$o/offer.png"},
 {"frame": 350, "tap": "MainUI/UITipPanel/PanelInfo/ADSAndDiamondButton/ADSButton"},
 {"frame": 400, "screenshot": "$o/video.png"},
 {"frame": 700, "tap": "LineManager/line1_2/EngineUI/LevelButton/BeltUpBtn"},
 {"frame": 750, "screenshot": "$o/rebirth.png"},
 {"frame": 760, "tap": "MainUI/BeltLevelUpUI/bg/rebirthBG/DiamondButton"},
 {"frame": 800, "screenshot": "$o/notice.png"}]
JSON
  run --frames 810 --data-dir "$work/reb" --script "$work/s.json"

  # Line 2's unlock offer and the new-line effect once it opens.
  grow "$work/unl" 5 "1:10" "2"
  cat >"$work/s.json" <<JSON
[{"frame": 240, "screenshot": "$o/unlock-offer.png"},
 {"frame": 250, "tap": "LineManager/line1_2/EngineUI/beltUnlock/moneyBtn"},
 {"frame": 280, "screenshot": "$o/new-line.png"}]
JSON
  run --frames 290 --data-dir "$work/unl" --script "$work/s.json"

  # Ten minutes away: the offline dialog; with no video filling, the waiting
  # dialog over it.
  rm -rf "$work/off"
  game --frames 150 --data-dir "$work/off"
  echo '{"videoFillRate": 0}' >"$work/off/platform.json"
  cat >"$work/s.json" <<JSON
[{"frame": 290, "screenshot": "$o/offline.png"},
 {"frame": 300, "tap": "MainUI/UIOfflinePanel/PanelInfo/AdsButton"},
 {"frame": 360, "screenshot": "$o/waiting.png"}]
JSON
  run --frames 370 --clock-offset 600 --data-dir "$work/off" --script "$work/s.json"

  # The shop from the event bar's button: its three tabs (the boosts also
  # scrolled to their end), then the normal
  # gift box (second row) bought with diamonds and the award tip it brings.
  USER_DATA='"CurrentDiamond": 120' grow "$work/shop" 8 "1:12 2:30 3:5 4:3" "5" 5
  cat >"$work/s.json" <<JSON
[{"frame": 300, "tap": "MainUI/EventBar/ShopBtn"},
 {"frame": 350, "screenshot": "$o/shop-bonus.png"},
 {"frame": 360, "tap": "MainUI/ShopPanel/ShopInfo/ToggleInfo/Diamond"},
 {"frame": 380, "screenshot": "$o/shop-diamond.png"},
 {"frame": 390, "tap": "MainUI/ShopPanel/ShopInfo/ToggleInfo/Boost"},
 {"frame": 410, "screenshot": "$o/shop-boost.png"},
 {"frame": 411, "down": true, "x": 200, "y": 820},
 {"frame": 413, "down": true, "x": 200, "y": 700},
 {"frame": 415, "down": true, "x": 200, "y": 560},
 {"frame": 417, "down": false, "x": 200, "y": 560},
 {"frame": 418, "screenshot": "$o/shop-boost-scrolled.png"},
 {"frame": 420, "tap": "MainUI/ShopPanel/ShopInfo/ToggleInfo/Bonus"},
 {"frame": 440, "down": true, "x": 415, "y": 467},
 {"frame": 441, "down": false, "x": 415, "y": 467},
 {"frame": 500, "screenshot": "$o/shop-award.png"}]
JSON
  run --frames 510 --data-dir "$work/shop" --script "$work/s.json"
  # The award tip with all three kinds of row, and long prices on every tab.
  for p in AwardTip:shop-award-rows ShopBonus:shop-preview-bonus ShopDiamond:shop-preview-diamond \
    ShopBoost:shop-preview-boost; do
    "$bin/scoopworks-preview" "Prefabs/Preview/${p%%:*}" --out "$o/${p##*:}.png" \
      --language "$id" --frames 40 >/dev/null 2>>"$work/log"
  done

  # A new game played to its first player level: the level-up dialog.
  rm -rf "$work/new"
  cat >"$work/s.json" <<JSON
[$(flicks 200 1200),
 {"frame": 1210, "tap": "LineManager/line0_1/EngineUI/LevelButton/BeltUpBtn"},
 {"frame": 1260, "tap": "MainUI/BeltLevelUpUI/bg/upButton"},
 {"frame": 1290, "tap": "MainUI/BeltLevelUpUI/bg/closeButton"},
 $(flicks 1340 2800),
 {"frame": 2810, "tap": "MainUI/TopPanel/TopBG/UpBtn"},
 {"frame": 2870, "screenshot": "$o/level-up.png"}]
JSON
  run --frames 2880 --data-dir "$work/new" --script "$work/s.json"

  # The pest screen: the grid with owned and locked pests (one at the top
  # level, one short of its next level, one just found), the card of a pest
  # with a long name and big amounts, the list of fragments found while away
  # (one amount far beyond any real one), and the show of a caught pest.
  PESTS="0:10:3 1:6:119 3:9:9999 5:2:25 8:1:4 11:0:1" grow "$work/pest" 8 "1:12 2:30 3:5 4:3" "5"
  cat >"$work/s.json" <<JSON
[{"frame": 300, "tap": "MainUI/EventBar/pestBtn"},
 {"frame": 340, "screenshot": "$o/pest-grid.png"},
 {"frame": 350, "tap": "MainUI/PestUI/FirstPanel/PestItem3"},
 {"frame": 390, "screenshot": "$o/pest-card.png"}]
JSON
  run --frames 400 --data-dir "$work/pest" --script "$work/s.json"
  PESTS="0:2:3:4 1:1:0:3 2:1:0:3 3:1:0:1234567 7:1:1:2 8:1:0:15 9:3:0:9 11:1:0:1" \
    grow "$work/pestaway" 8 "1:12 2:30 3:5 4:3" "5"
  cat >"$work/s.json" <<JSON
[{"frame": 300, "tap": "MainUI/EventBar/pestBtn"},
 {"frame": 340, "screenshot": "$o/pest-away.png"}]
JSON
  run --frames 350 --data-dir "$work/pestaway" --script "$work/s.json"
  "$bin/scoopworks-preview" Prefabs/Preview/PestCatchShow --out "$o/pest-catch.png" \
    --language "$id" --frames 40 >/dev/null 2>>"$work/log"

  # The tutorial, one shot per step in the order played: 1 (drag line 1),
  # 2 (its level button), 6 and 7 (buy, then close, in the level-up panel),
  # 3 (level up), 4 (open line 2), 5 (the first event offer).
  rm -rf "$work/t1"
  run --frames 260 --data-dir "$work/t1" --screenshot "$o/tutorial-1.png"
  grow "$work/t2" 1 "1:1" "2" 1
  edit_save "$work/t2" 's["gold"] = "2000"'
  cat >"$work/s.json" <<JSON
[{"frame": 260, "screenshot": "$o/tutorial-2.png"},
 {"frame": 270, "tap": "LineManager/line0_1/EngineUI/LevelButton/BeltUpBtn"},
 {"frame": 330, "screenshot": "$o/tutorial-6.png"},
 {"frame": 340, "tap": "MainUI/BeltLevelUpUI/bg/upButton"},
 {"frame": 370, "screenshot": "$o/tutorial-7.png"}]
JSON
  run --frames 380 --data-dir "$work/t2" --script "$work/s.json"
  grow "$work/t3" 1 "1:2" "2" 7
  edit_save "$work/t3" 's["needExp"] = "0"'
  run --frames 260 --data-dir "$work/t3" --screenshot "$o/tutorial-3.png"
  grow "$work/t4" 5 "1:10" "2" 3
  run --frames 260 --data-dir "$work/t4" --screenshot "$o/tutorial-4.png"
  NO_VIP_BOOSTS=1 grow "$work/t5" 5 "1:10 2:1" "3" 4
  run --frames 1060 --data-dir "$work/t5" --screenshot "$o/tutorial-5.png"
  # The rating prompt, offered at the 120th second of a new game: before a
  # choice, four stars, the feedback page with a suggestion ticked; then, in
  # a second game, five stars.
  rm -rf "$work/rate"
  cat >"$work/s.json" <<JSON
[{"frame": 7400, "screenshot": "$o/rating.png"},
 {"frame": 7410, "tap": "MainUI/EvaluatePanel/ScorePanel/Stars/Star3"},
 {"frame": 7430, "screenshot": "$o/rating-4.png"},
 {"frame": 7440, "tap": "MainUI/EvaluatePanel/ScorePanel/ContinueButton"},
 {"frame": 7450, "tap": "MainUI/EvaluatePanel/CommentPanel/Options/Option1"},
 {"frame": 7470, "screenshot": "$o/rating-feedback.png"}]
JSON
  run --frames 7480 --data-dir "$work/rate" --script "$work/s.json"
  rm -rf "$work/rate"
  cat >"$work/s.json" <<JSON
[{"frame": 7410, "tap": "MainUI/EvaluatePanel/ScorePanel/Stars/Star4"},
 {"frame": 7430, "screenshot": "$o/rating-5.png"}]
JSON
  run --frames 7440 --data-dir "$work/rate" --script "$work/s.json"
  # The settings panel from the top bar, and from its privacy button the
  # consent panel's data page (the desktop's stand-in for the platform's
  # dialog) and the list of what is collected.
  grow "$work/set" 8 "1:12 2:30 3:5" "4"
  cat >"$work/s.json" <<JSON
[{"frame": 300, "tap": "MainUI/TopPanel/TopBG/SetBtn"},
 {"frame": 340, "screenshot": "$o/settings.png"},
 {"frame": 350, "tap": "MainUI/setUI/PanelInfo/secretBtn"},
 {"frame": 390, "screenshot": "$o/consent-data.png"},
 {"frame": 400, "tap": "MainUI/secretUI/dataMgrUI/btnbg/collectBtn"},
 {"frame": 440, "screenshot": "$o/consent-collected.png"}]
JSON
  run --frames 450 --data-dir "$work/set" --script "$work/s.json"
  # A player in the EU who has not agreed: the consent page at the start, its
  # details, and the page that asks again after a decline.
  grow "$work/eu" 8 "1:12 2:30 3:5" "4"
  echo '{"isEU": "1"}' >"$work/eu/platform.json"
  cat >"$work/s.json" <<JSON
[{"frame": 300, "screenshot": "$o/consent.png"},
 {"frame": 310, "tap": "MainUI/secretUI/startUI/askbg/detailsBtn"},
 {"frame": 340, "screenshot": "$o/consent-details.png"},
 {"frame": 350, "tap": "MainUI/secretUI/startUI/askbg/declineBtn"},
 {"frame": 390, "screenshot": "$o/consent-reask.png"}]
JSON
  run --frames 400 --data-dir "$work/eu" --script "$work/s.json"

  "$bin/scoopworks-preview" Prefabs/UI/languagePanelUI --out "$o/language.png" --language "$id" \
    >/dev/null 2>>"$work/log"
  # The event panels set up by their previews: the dashboard at rest and at
  # level 3, an information tip and the statue's award tip.
  for p in DashboardLevel0:dashboard-0 DashboardLevel3:dashboard-3 EventTipInfo:event-tip-info \
    EventTipAward:event-tip-award; do
    "$bin/scoopworks-preview" "Prefabs/Preview/${p%%:*}" --out "$o/${p##*:}.png" \
      --language "$id" --frames 40 >/dev/null 2>>"$work/log"
  done
done
ls "$out"/*/*.png
if grep -q '^ERROR: --script\|not taken\|^ERROR: run failed' "$work/log"; then
  grep '^ERROR: --script\|not taken\|^ERROR: run failed' "$work/log" >&2
  exit 1
fi
