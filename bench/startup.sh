#!/usr/bin/env bash
# Start-up and frame figures of the game in the three ways it runs: in a
# window (on a virtual X display of 1280x720), offscreen, and headless.
#   bench/startup.sh [path/to/busline]     (default build/release/src/busline)
# The window run needs Xvfb; it is skipped, with a note, where there is none.
set -euo pipefail

busline=${1:-build/release/src/busline}
display=:58

if [[ ! -x "$busline" ]]; then
  echo "startup.sh: no game at '$busline' (build it first, or give its path)" >&2
  exit 2
fi

echo "# headless"
"$busline" --headless --bench startup
echo "# offscreen"
"$busline" --headless --render --bench startup

if command -v Xvfb >/dev/null; then
  Xvfb "$display" -screen 0 1280x720x24 >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null || true' EXIT
  sleep 1
  echo "# window"
  DISPLAY=$display "$busline" --bench startup
else
  echo "# window: skipped (no Xvfb)"
fi

echo "# frame"
"$busline" --headless --render --bench frame
