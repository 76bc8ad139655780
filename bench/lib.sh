# Shared by the side-by-side benchmark scripts (bench/feel/feel.sh, bench/flood/side-by-side.sh):
# a work folder of the run's own, removed at exit with every process whose id was put in
# `pids`; the median and the spread of a column of numbers, printed with BENCH_DIGITS
# decimals (2 unless set); the load average; an Xvfb server on each display of a run.

# bench_work NAME: makes $work (/tmp/NAME.XXXXXX), where the programs keep their settings,
# not in the user's own.
bench_work() {
    work=$(mktemp -d "/tmp/$1.XXXXXX")
    export XDG_CONFIG_HOME=$work/config
    pids=()
    trap bench_cleanup EXIT INT TERM
}
bench_cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}

median() {
    sort -g | awk -v d="${BENCH_DIGITS:-2}" '{v[NR]=$1} END{if(NR==0){print "-";exit}
        m=(NR%2)?v[(NR+1)/2]:(v[NR/2]+v[NR/2+1])/2; printf "%.*f\n", d, m}'
}
spread() {
    sort -g | awk -v d="${BENCH_DIGITS:-2}" 'NR==1{lo=$1} {hi=$1}
        END{if(NR) printf "%.*f-%.*f (%d)", d, lo, d, hi, NR}'
}
load() { echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) ($1)"; }

# An Xvfb server on each display given, its pid in xpid[display] and among the `pids` ended
# at exit. $1 names the setting that chooses other displays, for the message when one is in use.
start_displays() {
    local hint=$1 d
    shift
    declare -gA xpid
    for d in "$@"; do
        Xvfb ":$d" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
        xpid[$d]=$!
        pids+=($!)
    done
    sleep 1
    for d in "$@"; do
        if ! kill -0 "${xpid[$d]}" 2>/dev/null; then
            echo "error: Xvfb could not start on :$d (in use?); choose others with $hint" >&2
            exit 1
        fi
    done
}
