#!/usr/bin/env bash
# Writes a save with the first LINES lines unlocked at level LEVEL into DIR,
# for screenshots and measured runs of a grown factory:
#
#   tools/factory-save.sh /tmp/f40 40 100      # then
#   build/release/bin/scoopworks --data-dir /tmp/f40 --headless --frames 600 --screenshot f40.png
#
# The player level is the level at which the table opens the last of them
# (or PLAYER_LEVEL when given), and the tutorial counts as done.
set -euo pipefail
if [ $# -lt 3 ]; then
  echo "usage: $0 DIR LINES LEVEL [PLAYER_LEVEL] (binaries from \$SW_BIN, default build/release/bin)" >&2
  exit 2
fi
dir="$1"; lines="$2"; level="$3"; player="${4:-}"
bin="${SW_BIN:-build/release/bin}"
mkdir -p "$dir"
# A first run writes a save of the current layout to start from.
"$bin/scoopworks" --headless --frames 200 --data-dir "$dir" >/dev/null 2>&1
"$bin/scoopworks-save" dump "$dir/AAAA" >"$dir/base.json"
python3 - "$dir/base.json" "$lines" "$level" "$player" "assets/tables/lvupExp.csv" >"$dir/grown.json" <<'PY'
import csv, json, sys
path, lines, level, player, table = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5]
save = json.load(open(path))
opens = {}
with open(table, newline="", encoding="utf-8") as f:
    for row in csv.reader(f):
        try:
            lv, line = int(row[0]), int(row[3])
        except (ValueError, IndexError):
            continue
        if line >= 1 and line not in opens:
            opens[line] = lv
template = save["engineDic"][0]
save["engineDic"] = [dict(template, id=i, lv=level, state=2) for i in range(1, lines + 1)]
save["level"] = int(player) if player else max(opens.get(lines, 1), 1)
save["guideIndex"] = 10
print(json.dumps(save, indent=2))
PY
"$bin/scoopworks-save" load "$dir/grown.json" "$dir/AAAA"
rm -f "$dir/base.json" "$dir/grown.json"
echo "factory-save: $lines lines at level $level in $dir"
