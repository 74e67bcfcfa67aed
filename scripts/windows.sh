#!/usr/bin/env bash
# The plug-in's core for its 32-bit Windows host, cross-built with MinGW-w64 (docs/windows.md):
#  1. i686-w64-mingw32: the static library of every source but the dialogs and Arvena.dll, whose
#     export table must show Main as the host binds it;
#  2. x86_64-w64-mingw32: the plug-in's tests that need neither Qt nor the workbench, run under
#     wine64.
# Warnings are errors in both. scripts/test.sh runs this after the Linux tests.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${ARVENA_SKIP_SETUP:-0}" = 1 ] || bash scripts/setup.sh
jobs=${ARVENA_JOBS:-$(nproc)}
# The build folders of the presets windows-core and windows-core-tests (CMakePresets.json).
win32=build/win32
win64=build/win64

echo "windows: 32-bit library and Arvena.dll"
cmake --preset windows-core >/dev/null
cmake --build --preset windows-core -j "$jobs"

# The host looks Main up by its plain name: the export table must hold "Main" and no decorated
# form of it, and the entry must be a function of the 32-bit image.
dll="$win32/macro/Arvena.dll"
exports=$(i686-w64-mingw32-objdump -p "$dll")
grep -q 'Magic.*010b' <<<"$exports" || { echo "windows: $dll is not a 32-bit image" >&2; exit 1; }
names=$(awk '/\[Ordinal\/Name Pointer\] Table/{on=1; next} on && /^[ \t]*\[/{print $NF} on && /^$/{on=0}' <<<"$exports")
if [ "$names" != "Main" ]; then
  echo "windows: $dll exports [$names]; the host binds exactly Main" >&2
  exit 1
fi
echo "windows: $dll exports Main"

echo "windows: 64-bit tests under wine64"
cmake --preset windows-core-tests >/dev/null
cmake --build --preset windows-core-tests -j "$jobs"

wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
export WINEPREFIX="$PWD/$win64/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY

# Folders on which writes fail, for the tests of the atomic writer: a full and a read-only file
# system, each a small tmpfs in a temporary folder of this run (mounting needs the administrator's
# right; without it those two tests are skipped and say why).
scratch=$(mktemp -d)
cleanup() {
  for m in "$scratch/full" "$scratch/read-only"; do
    mountpoint -q "$m" 2>/dev/null && umount -l "$m"
  done
  rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -p "$scratch/full" "$scratch/read-only"
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=64k arvena-test "$scratch/full" &&
  mount -t tmpfs -o size=64k arvena-test "$scratch/read-only"; then
  for m in full read-only; do printf 'the old contents' >"$scratch/$m/old.txt"; done
  mount -o remount,ro "$scratch/read-only"
  export ARVENA_TEST_FULL_FOLDER="Z:$scratch/full"
  export ARVENA_TEST_READONLY_FOLDER="Z:$scratch/read-only"
fi

"$wine" "$win64/test_core.exe" --gtest_brief=1 "$@"
echo "windows: the tests passed under wine64"
