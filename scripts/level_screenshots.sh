#!/usr/bin/env bash
# Pictures of every level's start and end, drawn offscreen by the release build:
#   docs/screenshots/levels/levelNN_start.png  the objective dialog closed, the bus at its start
#   docs/screenshots/levels/levelNN_end.png    the level-complete screen after the autopilot's run
#   scripts/level_screenshots.sh [LEVEL...]    e.g. scripts/level_screenshots.sh, scripts/level_screenshots.sh 4 9
# BUSLINE (default build/release/src/busline) names the program, JOBS (default 2) how many levels are
# drawn at once, PICTURES (default "start end") which of the two are made. Drawing every frame of a whole drive is slow on a software renderer, so the end is
# found first by a run that draws nothing, then that same drive is run again with coarser frames
# (0.1 s, the physics still steps every 0.02 s) and drawn. A level the autopilot does not complete
# gets no end picture and makes the script fail, naming it.
set -euo pipefail
cd "$(dirname "$0")/.."

busline="${BUSLINE:-build/release/src/busline}"
jobs="${JOBS:-2}"
pictures="${PICTURES:-start end}"
out="docs/screenshots/levels"
levels=("$@")
if [ ${#levels[@]} -eq 0 ]; then levels=(1 2 3 4 5 6 7 8 9 10 11 12 13); fi
if [ ! -x "$busline" ]; then
  echo "level_screenshots: $busline is not built (cmake --preset release && cmake --build --preset release)" >&2
  exit 1
fi
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One level: its start picture, then its end picture. Each prints what went wrong and returns 1 on failure.
shoot_level() {
  local level="$1"
  local nn
  nn="$(printf '%02d' "$level")"
  local dir="$work/$nn"
  mkdir -p "$dir"
  if [[ " $pictures " == *" start "* ]]; then shoot_start "$level" "$nn" "$dir" || return 1; fi
  if [[ " $pictures " == *" end "* ]]; then shoot_end "$level" "$nn" "$dir" || return 1; fi
}

shoot_start() {
  local level="$1" nn="$2" dir="$3"
  # A level that opens with a fly-over shows its skip button after 2.3 s; its objective then opens at once.
  # The dialog's OK shows once the objective has been read out, later for a longer text: these times
  # leave room for the longest.
  local handover=9
  : >"$dir/start.jsonl"
  if grep -q '"cutScene"' "assets/levels/level$nn.json"; then
    echo '{"t": 3, "do": "click", "path": "Cut Scene/Canvas/Skip"}' >>"$dir/start.jsonl"
    handover=10
  fi
  echo "{\"t\": $handover, \"do\": \"click\", \"path\": \"Canvas/ObjectiveDialog/Dialog/OK\"}" >>"$dir/start.jsonl"
  local shot
  shot="$(awk -v h="$handover" 'BEGIN { print h + 1.2 }')"
  echo "{\"t\": $(awk -v s="$shot" 'BEGIN { print s + 0.1 }'), \"do\": \"quit\"}" >>"$dir/start.jsonl"
  if ! "$busline" --headless --render --scene Level --level "$level" --script "$dir/start.jsonl" \
    --data-dir "$dir/start-data" --screenshot "$out/level${nn}_start.png@$shot" >"$dir/start.log" 2>&1; then
    echo "level $level: the start picture failed:" >&2
    cat "$dir/start.log" >&2
    return 1
  fi
  echo "level $level: $out/level${nn}_start.png"
}

shoot_end() {
  local level="$1" nn="$2" dir="$3"
  local drive=(--headless --scene Level --level "$level" --autopilot --fixed-dt 0.1)
  # Errors logged in this run (an autopilot that gives up) make its status 1; its report tells the rest.
  "$busline" "${drive[@]}" --seconds 900 --data-dir "$dir/find-data" --report "$dir/find.json" \
    >"$dir/find.log" 2>&1 || true
  if [ ! -s "$dir/find.json" ]; then
    echo "level $level: the autopilot's run wrote no report:" >&2
    cat "$dir/find.log" >&2
    return 1
  fi
  # The moment to draw: the level-complete screen up, and the interstitial it asked for closed again.
  local at
  at="$(python3 - "$dir/find.json" "$level" <<'EOF'
import json, sys
report = json.load(open(sys.argv[1]))
if "Level_%s_Completed" % sys.argv[2] not in report["analyticsEvents"]:
    sys.exit(0)
opened = [e["t"] for e in report["adEvents"] if e["sdk"] == "interstitial" and e["event"] == "opening"]
if not opened:
    sys.exit(0)
closed = [e["t"] for e in report["adEvents"]
          if e["sdk"] == "interstitial" and e["event"] == "closed" and e["t"] >= opened[0]]
print("%.1f" % ((closed[0] if closed else opened[0]) + 1.5))
EOF
)"
  if [ -z "$at" ]; then
    local why
    why="$(python3 - "$dir/find.json" <<'EOF'
import json, sys
report = json.load(open(sys.argv[1]))
state = report["state"]
print("failed: " + state["levelFailedText"] if state["isLevelFail"] else "; ".join(report["errors"]) or "still driving")
EOF
)"
    echo "level $level: not completed by the autopilot ($why); no end picture" >&2
    return 1
  fi
  if ! "$busline" "${drive[@]}" --render --seconds "$(awk -v a="$at" 'BEGIN { print a + 0.5 }')" \
    --data-dir "$dir/end-data" --screenshot "$out/level${nn}_end.png@$at" >"$dir/end.log" 2>&1; then
    echo "level $level: the end picture failed:" >&2
    cat "$dir/end.log" >&2
    return 1
  fi
  echo "level $level: $out/level${nn}_end.png at $at s"
}

export -f shoot_level shoot_start shoot_end
export busline out work pictures
status=0
printf '%s\n' "${levels[@]}" | xargs -P "$jobs" -I{} bash -c 'shoot_level {}' || status=1
exit $status
