#!/usr/bin/env bash
# Sets the machine up, builds the program and its full data into build/ and
# starts it, passing on this script's arguments.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh >&2

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_DATA_PROFILE=full >&2
cmake --build build -j "$(nproc)" >&2

# Options: --data-dir DIR, --mode N, --screenshot FILE, --quit-after MS.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # No desktop session (a remote shell): run on a virtual display so the
  # program still starts; --screenshot shows what it drew.
  echo "run: no display found; starting on a virtual X display" >&2
  exec xvfb-run -a -s "-screen 0 1600x900x24" build/QMSchoolEnglish "$@"
fi
exec build/QMSchoolEnglish "$@"
