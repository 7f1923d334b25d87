#!/usr/bin/env bash
# Runs every libFuzzer target (or the ones named) for SECONDS each on its seed corpus, after
# building the fuzz preset. Findings go to build/fuzz/findings/<target>/; copy a fixed one into
# tests/fuzz/corpus/<target>/ so that every later run replays it.
#   scripts/fuzz.sh SECONDS [TARGET...]     e.g. scripts/fuzz.sh 3, scripts/fuzz.sh 600 scene wav
# A crash, a hang (10 s for one input), a sanitizer report or a single allocation over 256 MB fails
# a target; the whole process may use 512 MB, as the sanitizers' own memory comes on top.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:?usage: scripts/fuzz.sh SECONDS [TARGET...]}"
shift
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(scene level store script command_line image wav anim sprite)
fi

bash scripts/install-deps.sh --fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

# A small quarantine keeps the sanitizer's own memory from counting against the 256 MB limit.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=16:malloc_context_size=10}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

status=0
for target in "${targets[@]}"; do
  binary="build/fuzz/fuzz/fuzz_${target}"
  seeds="tests/fuzz/corpus/${target}"
  work="build/fuzz/corpus/${target}"
  findings="build/fuzz/findings/${target}"
  mkdir -p "$work" "$findings"
  log="build/fuzz/${target}.log"
  # Readers log their clear errors to standard error; keep them out of the terminal.
  if "$binary" "$work" "$seeds" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=512 -malloc_limit_mb=256 \
      -artifact_prefix="$findings/" -print_final_stats=1 >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo "?")
    echo "fuzz_${target}: ok, ${runs} runs, coverage ${cov}"
  else
    echo "fuzz_${target}: FAILED, see $log and $findings/"
    grep -m5 -E "ERROR|SUMMARY|Test unit written" "$log" || true
    status=1
  fi
done
exit $status
