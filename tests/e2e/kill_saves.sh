#!/usr/bin/env bash
# A short run of the crash test; tools/killtest.sh 200 is the full one.
set -euo pipefail
exec bash "$(dirname "$0")/../../tools/killtest.sh" 25 "$1"
