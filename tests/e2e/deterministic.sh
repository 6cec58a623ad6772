#!/usr/bin/env bash
# Two headless runs with the same seed and inputs end in the same state, and a
# pinned run ends in the state it always has, on any build.
set -euo pipefail
bin="$1"
a="$(mktemp -d)"; b="$(mktemp -d)"
trap 'rm -rf "$a" "$b"' EXIT
for d in "$a" "$b"; do
  # A day-old save makes the pests draw away-fragments from the seeded source.
  "$bin/scoopworks" --headless --frames 150 --seed 42 --data-dir "$d" --clock-offset -90000 >/dev/null 2>&1
  "$bin/scoopworks" --headless --frames 400 --seed 42 --data-dir "$d" --report "$d/r.json" 2>/dev/null
  "$bin/scoopworks-save" dump "$d/AAAA" | grep -v lastOffLineTime >"$d/save.json"
  grep -v -e lastOffLineTime -e offLineSecond -e offLineBuffSecond "$d/r.json" >"$d/state.json"
done
diff "$a/state.json" "$b/state.json"
diff "$a/save.json" "$b/save.json"

# Two runs of one binary agree even when every build gives other numbers, so
# one fixed run is also held to a hash: a compiler, a CPU or a flag (such as
# losing -ffp-contract=off) that changes a result fails here. The clock is
# pinned to 2026-03-10 12:00:00 UTC, the language and time zone are fixed, the
# data directory is fresh. Only the quit time depends on how long the run
# took; it is checked to be just after the pinned instant and then blanked.
pinned_sha256=54a3ec8b36bf70a3bc6756c888ee1fa3bdd27b8fa4e7d5eda88002b556829a01
pinned_at=1773144000
p="$(mktemp -d)"
trap 'rm -rf "$a" "$b" "$p"' EXIT
TZ=UTC "$bin/scoopworks" --headless --frames 600 --seed 7 --language 1 \
  --clock-offset $((pinned_at - $(date +%s))) --data-dir "$p" --report "$p/r.json"
ticks="$(sed -n 's/.*"lastOffLineTime": \([0-9]*\),.*/\1/p' "$p/r.json")"
after=$(((${ticks:-0} - 621355968000000000) / 10000000 - pinned_at))
if [ "$after" -lt 0 ] || [ "$after" -gt 600 ]; then
  echo "the pinned run quit at ticks ${ticks:-(none)}, not just after the pinned clock"; exit 1
fi
sed 's/"lastOffLineTime": [0-9]*,/"lastOffLineTime": "pinned",/' "$p/r.json" >"$p/pinned.json"
got="$(sha256sum <"$p/pinned.json" | cut -d' ' -f1)"
if [ "$got" != "$pinned_sha256" ]; then
  cat "$p/pinned.json"
  echo "deterministic: the pinned run's report above hashes to $got, not $pinned_sha256."
  echo "If no game rule changed, this build computes the game differently (compiler, CPU,"
  echo "floating-point flags): find out why. If the game's behaviour changed on purpose, check"
  echo "the report and set pinned_sha256 in tests/e2e/deterministic.sh to the new hash."
  exit 1
fi
echo "deterministic: ok"
