#!/usr/bin/env bash
# Runs a Windows program under wine, quietly and without the add-ons wine
# would try to fetch on its first start (.NET, the browser), with the ANSI
# code page the game's machines use (1252) whatever the locale.
#   bash scripts/wine-run.sh PROGRAM.exe [arguments...]
#   bash scripts/wine-run.sh --start-server | --stop-server
# The second form starts a wine server and the prefix's system processes
# (services and their devices), all staying until stopped, their output
# going nowhere; or stops them and waits until they have ended. Run many
# programs at once (CTest) with them started: those one of the programs
# started would inherit that program's output, which its reader (CTest)
# would then see open until every wine program had ended.
#
# The prefix is the checkout's own (build-wine/, unless WINEPREFIX names
# another): a wine server serves one prefix, so starting or stopping this
# checkout's never touches another checkout's wine programs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree=d;mshtml=d}"
export WINEDEBUG="${WINEDEBUG:--all}"
# Wine takes the ANSI code page from the locale's name: en_US's is 1252,
# and so is C's. The locale must also be one this machine has, in UTF-8, or
# wine cannot name a file outside ASCII (its names on disk are the
# locale's bytes): en_US.UTF-8 where it is installed, else C.UTF-8, which
# glibc always has.
export LANG=en_US.UTF-8
if locale -a 2>/dev/null | grep -ix 'en_US\.utf-\?8' >/dev/null; then
  unix_locale=en_US.UTF-8
else
  unix_locale=C.UTF-8
fi
export WINEPREFIX="${WINEPREFIX:-$root/build-wine}"
case "${1:-}" in
  --start-server)
    # A server left by an earlier program (it lingers a few seconds) first.
    wineserver --kill >/dev/null 2>&1 || true
    wineserver --wait >/dev/null 2>&1 || true
    # The server works in the prefix's folder, which a fresh checkout has
    # not made yet; wineboot then fills it.
    mkdir -p "$WINEPREFIX"
    wineserver --persistent </dev/null >/dev/null 2>&1
    exec env LC_ALL="$unix_locale" wine wineboot </dev/null >/dev/null 2>&1 ;;
  --stop-server)
    wineserver --kill >/dev/null 2>&1 || true
    exec wineserver --wait ;;
esac
exec env LC_ALL="$unix_locale" wine "$@"
