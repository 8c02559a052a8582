#!/usr/bin/env bash
# Sets the machine up, builds the program with the small test data and runs
# every test. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

build=${QM_TEST_BUILD_DIR:-build-test}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_DATA_PROFILE=test
cmake --build "$build" -j "$(nproc)"

# Tests never touch the real desktop or home: no display, offscreen Qt.
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600
