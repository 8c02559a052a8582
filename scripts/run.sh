#!/usr/bin/env bash
# Sets the machine up, builds the program and its full data into build/ and
# starts it, passing on this script's arguments.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh >&2

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_DATA_PROFILE=full >&2
cmake --build build -j "$(nproc)" >&2

if [ -x build/QMSchoolEnglish ]; then
  exec build/QMSchoolEnglish "$@"
fi
# Until the main window lands, the command-line companion is the program's face.
if [ $# -eq 0 ]; then
  echo "The main window is not built yet; the command-line companion qmtool is available:" >&2
  exec build/qmtool --help
fi
exec build/qmtool "$@"
