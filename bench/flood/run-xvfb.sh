#!/bin/sh
# Runs flood_bench on a virtual X display of its own, so that Tarvik (on Qt's xcb
# platform) and xterm draw on the same kind of screen. Usage:
#   bench/flood/run-xvfb.sh [path/to/flood_bench] [flood_bench options]
set -eu
bench=${1:-build/bench/bench/flood/flood_bench}
[ $# -gt 0 ] && shift
display=:${FLOOD_DISPLAY:-57}
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT INT TERM
sleep 1
DISPLAY=$display "$bench" "$@"
