#!/usr/bin/env bash
# The save tool reads what the game wrote, and writes what the game reads.
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
"$bin/scoopworks" --headless --frames 200 --data-dir "$dir"
"$bin/scoopworks-save" check "$dir/AAAA"
"$bin/scoopworks-save" dump "$dir/AAAA" >"$dir/save.json"
grep -q '"loginNum": 1,' "$dir/save.json"

# Ten minutes back: the next start pays offline earnings for them.
ticks="$(sed -n 's/.*"lastOffLineTime": \([0-9]*\).*/\1/p' "$dir/save.json")"
back=$((ticks - 6000000000))
sed "s/\"lastOffLineTime\": $ticks/\"lastOffLineTime\": $back/" "$dir/save.json" >"$dir/back.json"
"$bin/scoopworks-save" load "$dir/back.json" "$dir/AAAA"
"$bin/scoopworks-save" dump "$dir/AAAA" | grep -q "\"lastOffLineTime\": $back"
"$bin/scoopworks" --headless --frames 200 --data-dir "$dir" --report "$dir/report.json"
grep -q '"offlineEarnings(60[0-9])"' "$dir/report.json" || { cat "$dir/report.json"; exit 1; }

# Byte-stable: what load writes from a dump is the file that was dumped.
"$bin/scoopworks-save" dump "$dir/AAAA" >"$dir/again.json"
"$bin/scoopworks-save" load "$dir/again.json" "$dir/copy"
cmp "$dir/AAAA" "$dir/copy"

# Bad input: a clear error, nothing written.
echo '{"level": "x"}' >"$dir/bad.json"
if "$bin/scoopworks-save" load "$dir/bad.json" "$dir/none" 2>"$dir/err"; then exit 1; fi
grep -q "level" "$dir/err"
test ! -e "$dir/none"
if "$bin/scoopworks-save" check "$dir/bad.json" 2>/dev/null; then exit 1; fi
# Numbers the game cannot hold and values no game writes: refused with the
# field's name, and nothing written, so a dump always loads back.
"$bin/scoopworks-save" dump "$dir/AAAA" >"$dir/good.json"
while IFS='|' read -r field edit; do
  sed "$edit" "$dir/good.json" >"$dir/range.json"
  if "$bin/scoopworks-save" load "$dir/range.json" "$dir/none" 2>"$dir/err"; then
    echo "accepted a bad $field"; exit 1
  fi
  grep -q "$field" "$dir/err" || { cat "$dir/err"; exit 1; }
  test ! -e "$dir/none"
done <<'CASES'
lastOffLineTime|s/"lastOffLineTime": [0-9]*/"lastOffLineTime": 18446744073709551615/
lvOnlineTime|s/"lvOnlineTime": [-0-9.e+]*/"lvOnlineTime": 1e300/
loginNum|s/"loginNum": [0-9]*/"loginNum": -1/
gold|s/"gold": "[0-9]*"/"gold": "12x"/
engineDic\[0\]\.id|0,/"id": 1,/s//"id": 2000000000,/
engineDic\[0\]\.rebirthLv|0,/"rebirthLv": 0/s//"rebirthLv": 16/
CASES
echo "save tool: ok"
