#!/bin/sh
# tarvik-replay on an endless stream of cursor position requests (ESC [6n), each of which
# the terminal answers: resident memory every five seconds and at its peak, and how much
# of the stream went through. The program is stopped at the end; it never finishes.
# Usage: bench/replay/answers.sh [TARVIK-REPLAY] [SECONDS]
set -eu
replay=${1:-build/rel/tools/replay/tarvik-replay}
seconds=${2:-60}

yes "$(printf '\033[6n')" | tr -d '\n' | "$replay" --json >/dev/null &
pid=$!

field() { sed -n "s/^$1:[[:space:]]*//p" "/proc/$pid/$2" | tr -s ' '; }

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
elapsed=0
while [ "$elapsed" -lt "$seconds" ]; do
    sleep 5
    elapsed=$((elapsed + 5))
    echo "${elapsed} s: resident $(field VmRSS status), peak $(field VmHWM status)," \
        "read $(($(field rchar io) / 1000000)) MB"
done
peak=$(field VmHWM status)
read_bytes=$(field rchar io)
cpu=$(awk '{ print ($14 + $15) / 100 }' "/proc/$pid/stat")
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "peak resident ${peak} after ${seconds} s; $((read_bytes / 4)) requests," \
    "${cpu} s of CPU"
