#!/usr/bin/env bash
# Builds into build/ (or the directory given), installing what is missing
# first. Extra arguments go to cmake. Everything is built unless
# VELQUOR_TARGETS names the targets to build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:-$root/build}"
shift || true
bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
# shellcheck disable=SC2086 # a list of target names
ninja -C "$dir" ${VELQUOR_TARGETS:-}
