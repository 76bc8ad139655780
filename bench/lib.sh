# Shared by the side-by-side benchmark scripts (bench/feel/feel.sh, bench/flood/side-by-side.sh):
# a work folder of the run's own, removed at exit with every process whose id was put in
# `pids`; the median and the spread of a column of numbers, printed with BENCH_DIGITS
# decimals (2 unless set); the load average.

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
