#!/usr/bin/env bash
# Start-up time to the main window, without the splash's own second: the
# program's start-up against an empty Qt window, in one hyperfine run under
# Xvfb. Usage: bench/startup.sh [build-dir]   (a Release build is best)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
if [ ! -x "$build/bench/startup/kovanor_startup_probe" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target kovanor_startup_probe
fi
probe=$(realpath "$build/bench/startup/kovanor_startup_probe")
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1920x1080x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb' EXIT
sleep 1
# The catalogue and anchors workbooks are read from the current folder.
cd "$build/src"
DISPLAY=$display hyperfine --warmup 3 --runs 30 -N --export-json /tmp/kovanor-startup.json \
  "$probe --peer" "$probe"
