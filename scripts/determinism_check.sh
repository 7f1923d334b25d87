#!/usr/bin/env bash
# Drives a level with the autopilot in traffic, headless, in the release build on all cores, in the
# release build pinned to one core, and in the sanitizer build, and compares the state hashes their
# reports end with. Prints each hash; exits 1 when they differ (with the parts that differ).
#   scripts/determinism_check.sh [SECONDS] [LEVEL]      defaults: 30 s of level 1
# Builds what is missing of the release and asan presets first (only the executable).
# BUSLINE_DETERMINISM_PRESETS="release" leaves the sanitizer build out (CI, where building it
# again would not fit the time).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-30}"
level="${2:-1}"
work="$(mktemp -d "${TMPDIR:-/tmp}/busline-determinism.XXXXXX")"
trap 'rm -rf "$work"' EXIT

read -r -a presets <<<"${BUSLINE_DETERMINISM_PRESETS:-release asan}"
for preset in "${presets[@]}"; do
  log="$work/build-$preset.log"
  { [ -f "build/$preset/CMakeCache.txt" ] || cmake --preset "$preset"; } >"$log" 2>&1 &&
    cmake --build --preset "$preset" --target busline >>"$log" 2>&1 || {
    echo "determinism check: the $preset build failed:" >&2
    tail -20 "$log" >&2
    exit 1
  }
done

run() {  # name, executable, then any prefix command
  local name="$1" exe="$2"
  shift 2
  "$@" "$exe" --headless --scene Level --level "$level" --autopilot --seconds "$seconds" --seed 1 \
    --report "$work/$name.json" >/dev/null 2>"$work/$name.err" || {
    echo "determinism check: the $name run failed:" >&2
    tail -5 "$work/$name.err" >&2
    exit 1
  }
}

pinned=()
if command -v taskset >/dev/null; then pinned=(taskset -c 0); fi
run release build/release/src/busline
run release-one-core build/release/src/busline "${pinned[@]}"
names=(release release-one-core)
if [[ " ${presets[*]} " == *" asan "* ]]; then
  # Mesa's driver is never loaded headless without --render, but the leak check is not what is tested here.
  ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" run asan build/asan/src/busline
  names+=(asan)
fi

python3 - "$work" "${names[@]}" <<'PY'
import json, sys
work, names = sys.argv[1], sys.argv[2:]
reports = {n: json.load(open(f"{work}/{n}.json")) for n in names}
for n in names:
    print(f"{n:18} {reports[n]['stateHash']}")
first = reports[names[0]]
if all(r["stateHash"] == first["stateHash"] for r in reports.values()):
    print("determinism check: the hashes agree")
    sys.exit(0)
for n in names[1:]:
    for part, value in reports[n]["stateHashParts"].items():
        if value != first["stateHashParts"].get(part):
            print(f"determinism check: {n} differs from {names[0]} in '{part}'", file=sys.stderr)
sys.exit(1)
PY
