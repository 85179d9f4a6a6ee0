#!/usr/bin/env bash
# Builds what playing needs (the host, mission-host and the twenty
# plug-ins, in the build folder the tests use) and plays a mission headless:
#   bash scripts/play.sh [MISSION] [mission-host options...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
VELQUOR_TARGETS="mission-host velquor_plugins" bash "$root/scripts/build.sh" "$root/build" >/dev/null
mission="${1:-Primer_Op_1}"
shift || true
exec "$root/build/host/mission-host" play "$mission" "$@"
