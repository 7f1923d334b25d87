#!/usr/bin/env bash
# Cross-compiles the game for 64-bit ARM Linux (the arm64 preset) and runs its
# tests on this machine under qemu-aarch64. Installs the cross toolchain, qemu
# and the arm64 libraries first (scripts/install-deps.sh --arm64).
#
#   scripts/arm64.sh [--no-install] [--jobs N] [--all]
#
# The tests are run program by program, several at once, without the Slow...
# suites (whole levels: an emulated CPU is many times slower). The end-to-end
# program starts the game executable as a child process, which only works
# when the kernel hands arm64 programs to qemu by itself (binfmt_misc); it is
# left out otherwise. --all also runs the Slow... suites.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
install=true
jobs=4
filter='-Slow*'
while [ $# -gt 0 ]; do
  case "$1" in
    --no-install) install=false ;;
    --jobs) jobs="${2:?--jobs needs a number}"; shift ;;
    --all) filter='*' ;;
    *) echo "usage: $0 [--no-install] [--jobs N] [--all]" >&2; exit 2 ;;
  esac
  shift
done

if $install; then "$root/scripts/install-deps.sh" --arm64; fi
command -v qemu-aarch64 >/dev/null || { echo "qemu-aarch64 is missing (Debian: qemu-user)" >&2; exit 1; }

cd "$root"
started=$(date +%s)
cmake --preset arm64 >/dev/null
cmake --build --preset arm64 -j "$jobs"
built=$(date +%s)
echo "arm64 build: $((built - started)) s"

# What the tests see: the arm64 libraries of multiarch (no QEMU_LD_PREFIX: the
# cross toolchain's loader there does not match the multiarch C library, and
# threads hang), and the headless drivers (Mesa's surfaceless EGL, no sound).
unset QEMU_LD_PREFIX
export EGL_PLATFORM=surfaceless ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy

programs=()
for program in build/arm64/tests/test_*; do
  [ -x "$program" ] && [ -f "$program" ] || continue
  if [ "$(basename "$program")" = test_e2e ] && [ ! -e /proc/sys/fs/binfmt_misc/qemu-aarch64 ]; then
    echo "skipping test_e2e: it starts the arm64 game as a child process, and this kernel does not run" \
         "arm64 programs through qemu by itself (no binfmt_misc entry qemu-aarch64)"
    continue
  fi
  programs+=("$program")
done

# Mesa's llvmpipe crashes in its own generated code when it draws with
# multisampling under qemu-aarch64 7.2 (a fault of the emulated driver, not of
# the game: the test passes natively, and the crash is inside the driver's
# generated code); that test is left out under emulation.
emulation_skips() {
  case "$1" in
    test_platform_render) echo 'RenderScene.AntiAliasingBlendsEdges' ;;
  esac
}
for program in "${programs[@]}"; do
  skip="$(emulation_skips "$(basename "$program")")"
  [ -z "$skip" ] || echo "skipping $skip of $(basename "$program"): llvmpipe's multisampling crashes under qemu-aarch64"
done

results="build/arm64/test-results"
rm -rf "$results"
mkdir -p "$results"
run_one() {
  local program="$1" log="$2/$(basename "$1").log" filter="$3" skip began
  skip="$(emulation_skips "$(basename "$program")")"
  if [ -n "$skip" ]; then
    case "$filter" in
      -*) filter="$filter:$skip" ;;
      *) filter="$filter-$skip" ;;
    esac
  fi
  began=$(date +%s)
  if qemu-aarch64 "$program" --gtest_filter="$filter" --gtest_brief=1 >"$log" 2>&1; then
    echo "passed $(basename "$program") ($(( $(date +%s) - began )) s)"
  else
    echo "FAILED $(basename "$program") ($(( $(date +%s) - began )) s): see $log"
  fi
}
export -f run_one emulation_skips
printf '%s\n' "${programs[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$results" "$filter" \
  | tee "$results/summary.txt"

# Totals over every program's log (grep finds nothing when no test was skipped).
total_of() { { grep -ohE "$1" "$results"/*.log || true; } | awk '{s += $4} END {print s + 0}'; }
passed=$(total_of '\[  PASSED  \] [0-9]+')
skipped=$(total_of '\[  SKIPPED \] [0-9]+ test')
failed_programs=$({ grep -c '^FAILED' "$results/summary.txt" || true; })
echo "arm64 tests under qemu: ${#programs[@]} programs, $passed tests passed, $skipped skipped," \
     "$failed_programs programs failed, $(( $(date +%s) - built )) s"
[ "$failed_programs" -eq 0 ]
