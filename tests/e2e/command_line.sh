#!/usr/bin/env bash
# Bad arguments give one clear line on stderr and exit status 2.
set -euo pipefail
bin="$1"
check() {
  local out status
  set +e
  out="$("$bin/scoopworks" "$@" 2>&1 >/dev/null)"
  status=$?
  set -e
  if [ "$status" -ne 2 ]; then echo "status $status for: $*"; exit 1; fi
  if [ "$(printf '%s\n' "$out" | wc -l)" -ne 1 ] || [ -z "$out" ]; then
    echo "expected one line for: $*, got: $out"; exit 1
  fi
}
check --frames
check --frames ten
check --frames -3
check --seed x
check --clock-offset soon
check --clock-offset 1099511627776
check --language 9
check --no-such-option
check --report ""
"$bin/scoopworks" --help | grep -q -- "--headless"
echo "command line: ok"
