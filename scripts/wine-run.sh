#!/usr/bin/env bash
# Runs a Windows program under wine, quietly and without the add-ons wine
# would try to fetch on its first start (.NET, the browser), with the ANSI
# code page the game's machines use (1252) whatever the locale.
#   bash scripts/wine-run.sh PROGRAM.exe [arguments...]
set -euo pipefail
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree=d;mshtml=d}"
export WINEDEBUG="${WINEDEBUG:--all}"
# Wine takes the ANSI code page from the locale: en_US's is 1252.
export LANG=en_US.UTF-8
export WINEPREFIX="${WINEPREFIX:-${HOME:-/tmp}/.wine-velquor}"
exec env LC_ALL=en_US.UTF-8 wine "$@"
