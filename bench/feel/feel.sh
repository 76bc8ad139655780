#!/bin/bash
# What a person at the keyboard meets, Tarvik side by side with xterm and a one-label Qt
# Widgets window (floor_window), each on an X display of its own (Xvfb), in one run:
#
#   start-up   ms from the start of the program to its first mapped window
#   latency    ms from a key press to the echo's pixels: each terminal on a serial line
#              (a raw pseudo-terminal made by socat) whose far end echoes every byte
#   idle       % of a core an idle connected window takes, a minute after the last byte,
#              each process's own CPU and its X server's
#   memory     resident (Rss) and proportional (Pss) memory of the idle windows
#
# Every figure is the median of interleaved rounds (start-up: the three programs in turn,
# the order turning each round; latency: the terminals in turn; idle: all at once, so the
# same moments for all). The load average is printed before and after each part.
#
# Usage: bench/feel/feel.sh [build-dir]      (default build/bench, built when missing)
# Environment: FEEL_ROUNDS (9), FEEL_KEYS (20 a round), FEEL_IDLE_WAIT (60 s),
#   FEEL_IDLE_SECONDS (20 a round), FEEL_IDLE_ROUNDS (3), FEEL_DISPLAYS ("57 58 59"),
#   FEEL_PIN (a CPU list for taskset, e.g. "2,3": every program measured runs on it),
#   FEEL_PARTS ("startup latency idle"), FEEL_JOBS (4, for building).
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"

ensure_packages cmake ninja-build g++ pkg-config qt6-base-dev qt6-serialport-dev \
    qt6-multimedia-dev fonts-dejavu-core libbenchmark-dev libvterm-dev \
    xvfb xterm xfonts-base socat xdotool x11-utils libxtst-dev libxdamage-dev

build=${1:-$TARVIK_ROOT/build/bench}
if [ ! -x "$build/bench/feel/feel_probe" ] || [ ! -x "$build/ui/tarvik" ]; then
    cmake -S "$TARVIK_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVIK_BENCH=ON \
        -DTARVIK_TESTS=OFF >/dev/null
    cmake --build "$build" -j "${FEEL_JOBS:-4}" --target tarvik feel_probe floor_window
fi
probe=$build/bench/feel/feel_probe
tarvik=$build/ui/tarvik
floor=$build/bench/feel/floor_window

rounds=${FEEL_ROUNDS:-9}
keys=${FEEL_KEYS:-20}
idle_wait=${FEEL_IDLE_WAIT:-60}
idle_seconds=${FEEL_IDLE_SECONDS:-20}
idle_rounds=${FEEL_IDLE_ROUNDS:-3}
parts=${FEEL_PARTS:-startup latency idle}
read -r -a displays <<<"${FEEL_DISPLAYS:-57 58 59}"
pin=()
[ -n "${FEEL_PIN:-}" ] && pin=(taskset -c "$FEEL_PIN")

. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
bench_work feel
# CPU time of a process, all its threads, in nanoseconds.
cpu_ns() { { cat /proc/"$1"/task/*/schedstat 2>/dev/null || true; } | awk '{s+=$1} END{printf "%.0f\n", s}'; }

start_displays FEEL_DISPLAYS "${displays[@]}"
dt=${displays[0]} dx=${displays[1]} df=${displays[2]}

echo "machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo "tarvik: $tarvik ($(cd "$TARVIK_ROOT" && git rev-parse --short HEAD 2>/dev/null || echo '?'))"
[ ${#pin[@]} -gt 0 ] && echo "pinned to CPUs $FEEL_PIN"

if [[ " $parts " == *" startup "* ]]; then
    load "start-up, before"
    names=(tarvik floor xterm)
    for ((r = 0; r < rounds; r++)); do
        for ((i = 0; i < 3; i++)); do
            name=${names[$(((r + i) % 3))]}
            case $name in
            tarvik) cmd=("$tarvik") ;;
            floor) cmd=("$floor") ;;
            xterm) cmd=(xterm -geometry 80x24 -e sleep 30) ;;
            esac
            DISPLAY=:$dt "${pin[@]}" "$probe" map -- "${cmd[@]}" >>"$work/start.$name" 2>/dev/null || true
        done
    done
    load "start-up, after"
    echo "start-up to the first mapped window, ms, median (min-max, rounds):"
    for name in tarvik floor xterm; do
        printf "  %-7s %8s   %s\n" "$name" "$(median <"$work/start.$name")" "$(spread <"$work/start.$name")"
    done
    echo "  tarvik / floor: $(paste "$work/start.tarvik" "$work/start.floor" | awk '{print $1/$2}' | median) (median of the rounds' ratios)"
fi

# Waits until the process has a mapped window; prints its id.
window_of() {
    local pid=$1 display=$2 id=
    for _ in $(seq 100); do
        id=$(DISPLAY=:$display xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1 || true)
        [ -n "$id" ] && break
        sleep 0.1
    done
    echo "$id"
}

if [[ " $parts " == *" latency "* || " $parts " == *" idle "* ]]; then
    # Two serial lines, each with a far end that echoes every byte.
    socat PTY,raw,echo=0,link="$work/tline" PIPE &
    pids+=($!)
    socat PTY,raw,echo=0,link="$work/xline" PIPE &
    pids+=($!)
    sleep 0.5
    DISPLAY=:$dt "${pin[@]}" "$tarvik" "$work/tline:921600" >/dev/null 2>&1 &
    tpid=$!
    pids+=($tpid)
    DISPLAY=:$dx "${pin[@]}" xterm -geometry 80x24 \
        -e socat "$work/xline,raw,echo=0" STDIO,raw,echo=0 >/dev/null 2>&1 &
    xtpid=$!
    pids+=($xtpid)
    DISPLAY=:$df "${pin[@]}" "$floor" >/dev/null 2>&1 &
    fpid=$!
    pids+=($fpid)
    twin=$(window_of $tpid "$dt")
    xwin=$(window_of $xtpid "$dx")
    window_of $fpid "$df" >/dev/null
    if [ -z "$twin" ] || [ -z "$xwin" ]; then
        echo "error: a terminal did not show its window" >&2
        exit 1
    fi
    # Tarvik's text area is the bottom 288 rows (24 rows of 12 pixels); xterm's whole window.
    theight=$(DISPLAY=:$dt xwininfo -id "$twin" | awk '/Height:/{print $2}')
    ty0=$((theight - 288))
    sleep 1
fi

if [[ " $parts " == *" latency "* ]]; then
    load "latency, before"
    for ((r = 0; r < rounds; r++)); do
        if ((r % 2 == 0)); then order=(tarvik xterm); else order=(xterm tarvik); fi
        for name in "${order[@]}"; do
            if [ "$name" = tarvik ]; then
                DISPLAY=:$dt "$probe" keys "$twin" "$ty0" "$keys" >>"$work/lat.tarvik" || true
            else
                DISPLAY=:$dx "$probe" keys "$xwin" 0 "$keys" >>"$work/lat.xterm" || true
            fi
        done
    done
    load "latency, after"
    echo "key press to the echo's pixels, ms, median of all keys (min-max, keys):"
    for name in tarvik xterm; do
        printf "  %-7s %8s   %s\n" "$name" "$(median <"$work/lat.$name")" "$(spread <"$work/lat.$name")"
    done
fi

if [[ " $parts " == *" idle "* ]]; then
    echo "idle: waiting ${idle_wait} s after the last byte"
    sleep "$idle_wait"
    load "idle, before"
    xtsocat=$(pgrep -P "$xtpid" socat | head -1 || true)
    declare -A who=([tarvik]=$tpid [xterm]=$xtpid [floor]=$fpid
        [X-tarvik]=${xpid[$dt]} [X-xterm]=${xpid[$dx]} [X-floor]=${xpid[$df]})
    [ -n "$xtsocat" ] && who[xterm-socat]=$xtsocat
    for ((r = 0; r < idle_rounds; r++)); do
        declare -A before=()
        for k in "${!who[@]}"; do before[$k]=$(cpu_ns "${who[$k]}"); done
        sleep "$idle_seconds"
        for k in "${!who[@]}"; do
            after=$(cpu_ns "${who[$k]}")
            awk -v a="$after" -v b="${before[$k]}" -v s="$idle_seconds" \
                'BEGIN{printf "%.4f\n", (a-b)/(s*1e7)}' >>"$work/idle.$k"
        done
        for k in tarvik xterm floor; do
            awk '/^Rss:/{r=$2} /^Pss:/{p=$2} END{printf "%.1f %.1f\n", r/1024, p/1024}' \
                /proc/"${who[$k]}"/smaps_rollup >>"$work/mem.$k"
        done
    done
    load "idle, after"
    echo "idle CPU, % of a core, ${idle_rounds} rounds of ${idle_seconds} s, median (min-max):"
    for k in tarvik X-tarvik xterm xterm-socat X-xterm floor X-floor; do
        [ -f "$work/idle.$k" ] && printf "  %-12s %8s   %s\n" "$k" "$(median <"$work/idle.$k")" "$(spread <"$work/idle.$k")"
    done
    echo "idle memory, MB (1,048,576 bytes), median: Rss, Pss"
    for k in tarvik xterm floor; do
        printf "  %-7s Rss %6s   Pss %6s\n" "$k" "$(cut -d' ' -f1 <"$work/mem.$k" | median)" \
            "$(cut -d' ' -f2 <"$work/mem.$k" | median)"
    done
fi
