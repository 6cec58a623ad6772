# Shared by the scripted-play tools and checks (tools/screens.sh,
# tests/e2e/scenarios.sh): source it after setting $bin to the folder of the
# game's binaries.

# A fresh save in DIR (whatever was there goes) with lines id:level open, a locked record for each id in
# LOCKED (as a real game has for the line it offers next) and the player
# level, past the tutorial. A first run writes a save of the current layout
# to start from. GUIDE is the last finished tutorial step (default 10; 5 is
# the end of the tutorial the event bar waits for); BUFFS are running buffs
# as type:seconds-left:total ("6:250:300 1:40:60"). With NO_VIP_BOOSTS=1 the
# day's VIP boosts are used up, so random events can be offered;
# USER_DATA='"CurrentDiamond": 20' sets further fields of the saved user data.
# PESTS="id:level:fragments[:away] ..." sets pest records (away: fragments
# found while away, waiting to be collected); the others stay as they were.
grow() { # dir player-level "id:lv ..." "locked ids" [guide-index] ["type:left:total ..."]
  local d="$1"
  rm -rf "$d"
  "$bin/scoopworks" --headless --frames 150 --data-dir "$d" >/dev/null 2>&1
  "$bin/scoopworks-save" dump "$d/AAAA" >"$d/base.json"
  python3 - "$d/base.json" "$2" "$3" "$4" "${5:-10}" "${6:-}" "${PESTS:-}" >"$d/grown.json" <<'PY'
import json, sys
save = json.load(open(sys.argv[1]))
pests = {p["Id"]: p for p in save["pestDic"]}
for spec in sys.argv[7].split():
    f = [int(v) for v in spec.split(":")] + [0]
    bonus = sum([0.01, 0.02, 0.02, 0.03, 0.03, 0.04, 0.06, 0.12, 0.15, 0.2][:f[1]])
    pests[f[0]].update(level=f[1], Fragment=f[2], tempFragment=f[3], earnings=bonus)
t = save["engineDic"][0]
rows = [dict(t, id=int(i), lv=int(l), state=2) for i, l in (p.split(":") for p in sys.argv[3].split())]
rows += [dict(t, id=int(i), lv=1, state=0, rebirthLv=0, unlockAdsNum=0) for i in sys.argv[4].split()]
save["engineDic"] = rows
save["level"] = int(sys.argv[2])
save["guideIndex"] = int(sys.argv[5])
save["buffLst"] = [dict(type=int(t), times=int(l), totalTime=int(n), isVip=False)
                   for t, l, n in (b.split(":") for b in sys.argv[6].split())]
print(json.dumps(save, indent=2))
PY
  "$bin/scoopworks-save" load "$d/grown.json" "$d/AAAA" >/dev/null
  local user="${USER_DATA:-}"
  if [ "${NO_VIP_BOOSTS:-0}" = 1 ]; then user="${user:+$user,}\"subscribedCount\": 0"; fi
  if [ -n "$user" ]; then
    python3 - "$d/prefs.json" "{$user}" <<'PY'
import json, sys
prefs = json.load(open(sys.argv[1]))
user = json.loads(prefs["UserData"])
user.update(json.loads(sys.argv[2]))
prefs["UserData"] = json.dumps(user)
json.dump(prefs, open(sys.argv[1], "w"))
PY
    # Edited by hand: read by its format alone, as a file from before checksums.
    rm -f "$d/prefs.json.sum" "$d/prefs.json.bak"
  fi
  # What the set-up runs sent is not part of what is played next.
  rm -f "$d/analytics.jsonl"
}

# Script steps (joined by commas, for an array) that flick line 1's belt
# from frame A to B, one flick every 10 frames.
flicks() { # first-frame last-frame
  python3 -c '
import json, sys
a, b = int(sys.argv[1]), int(sys.argv[2])
out = []
for f in range(a, b, 10):
    out.append({"frame": f, "down": True, "x": 450, "y": 560})
    out += [{"frame": f + i, "down": True, "x": 450 - 60 * i, "y": 560} for i in range(1, 6)]
    out.append({"frame": f + 6, "down": False, "x": 90, "y": 560})
print(",".join(json.dumps(s) for s in out))' "$1" "$2"
}
