#!/bin/bash
# The real programs under a flood, side by side: Tarvik and xterm, each on an X display of
# its own (Xvfb), each fed the same bytes the same way. A serial line is a pair of raw
# pseudo-terminals joined by socat; the feeder (feel_probe feed) writes the flood into one
# end as fast as it is taken and then asks for the cursor position (ESC [6n): the answer
# comes when the terminal has been through every byte. Tarvik opens the other end itself;
# xterm reads it through socat in raw mode (as one would use xterm on a serial line), and
# that socat's CPU is reported on its own.
#
# Rounds interleaved (Tarvik first in odd rounds, xterm first in even ones); medians of
# MB/s, each program's own CPU seconds per MB and its X server's. The load average is
# printed before and after.
#
# Usage: bench/flood/side-by-side.sh [build-dir]     (default build/bench)
# Environment: FLOOD_ROUNDS (5), FLOOD_MIB (20), FLOOD_DISPLAYS ("57 58"), FLOOD_PIN (a CPU
#   list for taskset), FEEL_JOBS (4, for building).
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"

ensure_packages cmake ninja-build g++ pkg-config qt6-base-dev qt6-serialport-dev \
    qt6-multimedia-dev fonts-dejavu-core libbenchmark-dev libvterm-dev \
    xvfb xterm xfonts-base socat xdotool x11-utils libxtst-dev libxdamage-dev

build=${1:-$TARVIK_ROOT/build/bench}
if [ ! -x "$build/bench/feel/feel_probe" ] || [ ! -x "$build/ui/tarvik" ] ||
    [ ! -x "$build/bench/flood/flood_bench" ]; then
    cmake -S "$TARVIK_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVIK_BENCH=ON \
        -DTARVIK_TESTS=OFF >/dev/null
    cmake --build "$build" -j "${FEEL_JOBS:-4}" --target tarvik feel_probe flood_bench
fi
probe=$build/bench/feel/feel_probe
tarvik=$build/ui/tarvik
rounds=${FLOOD_ROUNDS:-5}
read -r -a displays <<<"${FLOOD_DISPLAYS:-57 58}"
pin=()
[ -n "${FLOOD_PIN:-}" ] && pin=(taskset -c "$FLOOD_PIN")

BENCH_DIGITS=3
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
bench_work flood
# User and system time of a process, all its threads, in seconds.
cpu_s() { awk -v t="$(getconf CLK_TCK)" '{print ($14+$15)/t}' /proc/"$1"/stat 2>/dev/null || echo 0; }

start_displays FLOOD_DISPLAYS "${displays[@]}"
dt=${displays[0]} dx=${displays[1]}

"$build/bench/flood/flood_bench" --write-stream "$work/stream" --mib "${FLOOD_MIB:-20}"
bytes=$(stat -c %s "$work/stream")
echo "stream: $bytes bytes of the four benchmark streams"

window_of() {
    local pid=$1 display=$2 id=
    for _ in $(seq 100); do
        id=$(DISPLAY=:$display xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1 || true)
        [ -n "$id" ] && break
        sleep 0.1
    done
    echo "$id"
}

one() {
    local name=$1 display line=$work/line-$1 pid helper= x0 x1 c0 c1 h0=0 h1=0 out
    socat PTY,raw,echo=0,link="$line" PTY,raw,echo=0,link="$line.far" &
    local spid=$!
    sleep 0.3
    if [ "$name" = tarvik ]; then
        display=$dt
        DISPLAY=:$display "${pin[@]}" "$tarvik" "$line:921600" >/dev/null 2>&1 &
        pid=$!
    else
        display=$dx
        DISPLAY=:$display "${pin[@]}" xterm -j -geometry 80x24 \
            -e socat "$line,raw,echo=0" STDIO,raw,echo=0 >/dev/null 2>&1 &
        pid=$!
    fi
    [ -n "$(window_of $pid "$display")" ] || { echo "error: $name showed no window" >&2; exit 1; }
    sleep 0.5
    [ "$name" = xterm ] && helper=$(pgrep -P "$pid" socat | head -1 || true)
    c0=$(cpu_s $pid)
    x0=$(cpu_s "${xpid[$display]}")
    [ -n "$helper" ] && h0=$(cpu_s "$helper")
    out=$("$probe" feed "$line.far" "$work/stream")
    c1=$(cpu_s $pid)
    x1=$(cpu_s "${xpid[$display]}")
    [ -n "$helper" ] && h1=$(cpu_s "$helper")
    kill $pid $spid 2>/dev/null || true
    wait $pid $spid 2>/dev/null || true
    read -r seconds sent answer <<<"$out"
    awk -v s="$seconds" -v b="$sent" -v c="$((0))" -v c0="$c0" -v c1="$c1" -v x0="$x0" -v x1="$x1" \
        -v h0="$h0" -v h1="$h1" -v a="$answer" \
        'BEGIN{mb=b/1e6; printf "%.3f %.4f %.4f %.4f %s\n", mb/s, (c1-c0)/mb, (x1-x0)/mb, (h1-h0)/mb, a}' \
        >>"$work/flood.$name"
}

load "before"
for ((r = 0; r < rounds; r++)); do
    if ((r % 2 == 0)); then order=(tarvik xterm); else order=(xterm tarvik); fi
    for name in "${order[@]}"; do one "$name"; done
done
load "after"
echo "per round: MB/s, CPU s/MB of the program, of its X server, of xterm's socat; the cursor report"
for name in tarvik xterm; do
    sed "s/^/  $name  /" "$work/flood.$name"
done
echo "medians of $rounds rounds (min-max):"
for name in tarvik xterm; do
    printf "  %-7s %9s MB/s  %s\n" "$name" "$(cut -d' ' -f1 <"$work/flood.$name" | median)" \
        "$(cut -d' ' -f1 <"$work/flood.$name" | spread)"
    printf "  %-7s %9s CPU s/MB of the program, %s of its X server\n" "" \
        "$(cut -d' ' -f2 <"$work/flood.$name" | median)" "$(cut -d' ' -f3 <"$work/flood.$name" | median)"
done
printf "  xterm's socat %s CPU s/MB\n" "$(cut -d' ' -f4 <"$work/flood.xterm" | median)"
paste -d' ' "$work/flood.tarvik" "$work/flood.xterm" |
    awk '{print $1/$6}' | median | sed 's/^/  tarvik \/ xterm, speed (median of the rounds'"'"' ratios): /'
