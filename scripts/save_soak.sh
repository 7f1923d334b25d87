#!/usr/bin/env bash
# Kills a saving process N times (default 1000) at random moments, on the
# ordinary data folder and then on a small filesystem that fills up or turns
# read-only under it, and checks after every kill that the saved progress is
# whole and holds everything acknowledged. Also runs the full-disk and
# read-only folder checks once. CI runs the same tests with a few dozen kills.
#
#   scripts/save_soak.sh [N]        (BUILD_DIR overrides build/release)
set -euo pipefail

kills="${1:-1000}"
if ! [[ "$kills" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [KILLS]   (a whole number of kills, 1 or more)" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build/release}"
tests="$build/tests/test_platform_storage"

if [ ! -x "$tests" ]; then
  cmake --preset release -S "$root" >/dev/null
  cmake --build "$build" --target test_platform_storage -j4
fi

echo "Killing the saver $kills times on each folder..."
BUSLINE_SAVE_KILLS="$kills" "$tests" --gtest_brief=1 \
  --gtest_filter='KeyValueStoreCrashSafety.*:KeyValueStoreFilesystemFaults.*:KeyValueStoreUnwritable.*'
