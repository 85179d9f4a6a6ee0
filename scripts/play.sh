#!/usr/bin/env bash
# Builds everything and plays a mission headless:
#   bash scripts/play.sh [MISSION] [mission-host options...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh" "$root/build" >/dev/null
mission="${1:-Primer_Op_1}"
shift || true
exec "$root/build/host/mission-host" play "$mission" "$@"
