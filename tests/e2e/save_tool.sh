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
grep -q '"offLineSecond": 60[0-9],' "$dir/report.json" || { cat "$dir/report.json"; exit 1; }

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
echo "save tool: ok"
