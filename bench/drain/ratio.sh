#!/bin/sh
# Runs drain_bench and prints, for each stream, the median throughput of Tarvik and of
# libvterm, their ratio, and Tarvik's allocations per MiB.
#
#   bench/drain/ratio.sh [path/to/drain_bench] [more benchmark flags...]
#
# The default binary is build/bench/bench/drain/drain_bench under the repository root.
# Nine repetitions unless the flags given say otherwise. DRAIN_JSON=file keeps the raw
# report.
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
bench="$root/build/bench/bench/drain/drain_bench"
if [ $# -gt 0 ] && [ -x "$1" ] && [ ! -d "$1" ]; then
    bench=$1
    shift
fi
if [ ! -x "$bench" ]; then
    echo "ratio.sh: no drain_bench at $bench (build with -DTARVIK_BENCH=ON)" >&2
    exit 1
fi

if [ -n "${DRAIN_JSON:-}" ]; then
    out=$DRAIN_JSON
else
    out=$(mktemp)
    trap 'rm -f "$out"' EXIT
fi
"$bench" --benchmark_repetitions=9 --benchmark_report_aggregates_only=true \
    --benchmark_format=json "$@" >"$out"

python3 - "$out" <<'PY'
import json
import sys
from collections import defaultdict

with open(sys.argv[1]) as f:
    report = json.load(f)

# Per benchmark name: the median aggregate when there is one, else the mean of the runs.
runs = defaultdict(list)
medians = {}
spread = {}
for b in report["benchmarks"]:
    name = b.get("run_name", b["name"])
    if b.get("run_type") == "aggregate":
        if b.get("aggregate_name") == "median":
            medians[name] = b
        elif b.get("aggregate_name") == "cv":
            spread[name] = b.get("bytes_per_second", float("nan")) * 100
    else:
        runs[name].append(b)
for name, rs in runs.items():
    if name not in medians:
        keys = ("bytes_per_second", "allocs_per_MiB")
        medians[name] = {k: sum(r.get(k, 0.0) for r in rs) / len(rs) for k in keys}

streams = []
for name in medians:
    kind, _, stream = name.partition("/")
    if kind == "BM_Tarvik" and stream not in streams:
        streams.append(stream)

ctx = report.get("context", {})
print(f"{ctx.get('num_cpus', '?')} CPUs at {ctx.get('mhz_per_cpu', '?')} MHz, "
      f"{ctx.get('date', '')}")
print(f"{'stream':<16}{'Tarvik MiB/s':>14}{'libvterm MiB/s':>16}{'ratio':>8}{'allocs/MiB':>12}"
      f"{'cv T/L %':>12}")
for s in streams:
    t = medians.get("BM_Tarvik/" + s)
    v = medians.get("BM_Libvterm/" + s)
    tm = t["bytes_per_second"] / 1048576 if t else float("nan")
    vm = v["bytes_per_second"] / 1048576 if v else float("nan")
    ratio = tm / vm if t and v else float("nan")
    allocs = t.get("allocs_per_MiB", float("nan")) if t else float("nan")
    cv = f"{spread.get('BM_Tarvik/' + s, float('nan')):.0f}/{spread.get('BM_Libvterm/' + s, float('nan')):.0f}"
    print(f"{s:<16}{tm:>14.1f}{vm:>16.1f}{ratio:>8.2f}{allocs:>12.1f}{cv:>12}")
for name, m in medians.items():
    if not name.startswith(("BM_Tarvik/", "BM_Libvterm/")):
        rate = m["bytes_per_second"] / 1048576
        print(f"{name}: {rate:.1f} MiB/s, {m.get('allocs_per_MiB', float('nan')):.1f} allocs/MiB")
PY
