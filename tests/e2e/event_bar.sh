#!/usr/bin/env bash
# The event bar in scripted play: past the tutorial with the day's VIP boosts
# used up, a random event is offered after the first wait; running buffs are
# saved with the time they have left, and an absence of two minutes keeps
# only the sale boost, shortened by the time away.
set -euo pipefail
bin="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../../tools/lib/play-setup.sh"

buffs() { # the saved buffs as type:times, in list order
  "$bin/scoopworks-save" dump "$1/AAAA" |
    python3 -c 'import json,sys; print(" ".join("%d:%d" % (b["type"], b["times"]) for b in json.load(sys.stdin)["buffLst"]))'
}
fail() { echo "$1"; exit 1; }

d="$work/bar"
NO_VIP_BOOSTS=1 grow "$d" 8 "1:12 2:30 3:5" "4" 5 "6:250:300 1:40:60"
"$bin/scoopworks" --headless --frames 2000 --data-dir "$d" >"$work/run1.log" 2>&1
grep -Eq '"RandomEvent[345]_IconAppear"' "$d/analytics.jsonl" ||
  fail "no event was offered: $(cat "$d/analytics.jsonl")"
# 2000 frames are a little over 33 seconds of play.
read -r ads virus <<<"$(buffs "$d")"
[ "${ads%%:*}" = 6 ] && [ "${ads##*:}" -ge 210 ] && [ "${ads##*:}" -le 220 ] ||
  fail "the sale boost did not count down with the play: $ads"
[ "${virus%%:*}" = 1 ] && [ "${virus##*:}" -ge 0 ] && [ "${virus##*:}" -le 10 ] ||
  fail "the speed buff did not count down with the play: $virus"

"$bin/scoopworks" --headless --frames 150 --data-dir "$d" --clock-offset 120 >"$work/run2.log" 2>&1
left="$(buffs "$d")"
[ "${left%%:*}" = 6 ] && [ "${left##*:}" -ge 85 ] && [ "${left##*:}" -le 100 ] ||
  fail "after two minutes away the save should hold the shortened sale boost alone: $left"
echo "event bar: ok"
