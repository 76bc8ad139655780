#!/usr/bin/env python3
"""Two builds of drain_bench side by side: before (A) and after (B) a change.

    bench/drain/compare.py BEFORE/drain_bench AFTER/drain_bench [ROUNDS] [FILTER]

Runs the two programs in turn, A B B A A B ..., ROUNDS times each (default 9), one
repetition a run, and prints per stream the median MiB/s of Tarvik and of libvterm in each build,
the median of each run's own ratio Tarvik / libvterm, and how the after ratio compares
with the before one. The ratio is taken inside one process, so a machine that speeds up
or slows down between runs moves it less than the raw rates. The load average is printed
before and after the rounds. FILTER (a benchmark regex) defaults to the Tarvik and
libvterm runs of every stream.
"""
import json
import os
import statistics
import subprocess
import sys


def run(program, pattern):
    out = subprocess.run(
        [program, "--benchmark_repetitions=1", "--benchmark_format=json",
         "--benchmark_filter=" + pattern],
        check=True, capture_output=True, text=True).stdout
    rates = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type", "iteration") == "iteration":
            rates[b.get("run_name", b["name"])] = b["bytes_per_second"] / 1048576
    return rates


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    programs = sys.argv[1:3]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 9
    pattern = sys.argv[4] if len(sys.argv) > 4 else "^BM_(Tarvik|Libvterm)/"
    print("load average before: %.2f %.2f %.2f" % os.getloadavg())
    results = [[], []]
    # A B, then B A: whichever goes first in a pair gains or loses the same in every other
    # pair, so the order cancels out.
    for i in range(rounds):
        for side in ((0, 1) if i % 2 == 0 else (1, 0)):
            results[side].append(run(programs[side], pattern))
    print("load average after:  %.2f %.2f %.2f" % os.getloadavg())

    streams = sorted({n.partition("/")[2] for n in results[0][0] if n.startswith("BM_Tarvik/")})
    print(f"{rounds} interleaved runs each; medians")
    print(f"{'stream':<16}{'T before':>10}{'T after':>10}{'L before':>10}{'L after':>10}"
          f"{'ratio before':>14}{'ratio after':>13}{'after/before':>14}")
    for s in streams:
        row = []
        ratios = []
        for side in (0, 1):
            t = [r["BM_Tarvik/" + s] for r in results[side]]
            v = [r["BM_Libvterm/" + s] for r in results[side]]
            row.append((statistics.median(t), statistics.median(v)))
            ratios.append(statistics.median(a / b for a, b in zip(t, v)))
        print(f"{s:<16}{row[0][0]:>10.1f}{row[1][0]:>10.1f}{row[0][1]:>10.1f}{row[1][1]:>10.1f}"
              f"{ratios[0]:>14.3f}{ratios[1]:>13.3f}{ratios[1] / ratios[0]:>14.3f}")


if __name__ == "__main__":
    main()
