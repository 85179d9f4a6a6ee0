#!/usr/bin/env bash
# Builds the Windows forms with Debian's mingw-w64, installing what is
# missing first:
#   build-win32/  (i686)   every mission as a 32-bit DLL in plugins/, and
#                          velquor_host.dll with its import library in bin/:
#                          a release build (no debug sections) whose plug-ins
#                          carry no test hooks (VELQUOR_TEST_HOOKS=OFF)
#   build-win64/  (x86_64) the host, mission-host, every plug-in and every
#                          test program, to run under wine
#   bash scripts/windows.sh [win32|win64]...   (both when none is named)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/windows-deps.sh"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(win32 win64)
jobs="${VELQUOR_BUILD_JOBS:-$(nproc)}"
for t in "${targets[@]}"; do
  case "$t" in
    win32)
      # Configured afresh every time, so that a directory left by another
      # toolchain or other options (the cache keeps the first ones) is
      # rebuilt as shipped: the cache and the top folder's CMakeFiles/ go
      # first (what CMake 3.24's --fresh does; the project needs only 3.20).
      rm -rf "$root/build-win32/CMakeCache.txt" "$root/build-win32/CMakeFiles"
      cmake -S "$root" -B "$root/build-win32" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DVELQUOR_TEST_HOOKS=OFF -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
      ninja -C "$root/build-win32" -j "$jobs" velquor_host velquor_plugins ;;
    win64)
      cmake -S "$root" -B "$root/build-win64" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" \
        -DVELQUOR_TEST_LAUNCHER="$root/scripts/wine-run.sh" >/dev/null
      ninja -C "$root/build-win64" -j "$jobs" ;;
    *) echo "windows.sh: unknown target $t (win32 or win64)" >&2; exit 2 ;;
  esac
done
