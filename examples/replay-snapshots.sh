#!/bin/sh
# Writes what tarvik-replay makes of the examples and of road.vt (see
# make-road-stream.py) into a folder: JSON, readable text and both PNGs for each font
# size, the option variants, and the JSON after many prefixes of road.vt, so
# that the states along the way are compared and not only the last one. Run it with two
# builds and compare the folders:
#
#   examples/replay-snapshots.sh build/old/tools/replay/tarvik-replay /tmp/old
#   examples/replay-snapshots.sh build/new/tools/replay/tarvik-replay /tmp/new
#   diff -r /tmp/old /tmp/new && echo identical
set -eu
replay=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
"$here/make-road-stream.py" >"$out/road.vt"

for f in "$here"/*.vt "$out/road.vt"; do
    b=$(basename "$f" .vt)
    for size in 9 12 14; do
        "$replay" --json --font-size $size --text-png "$out/$b-$size-text.png" \
            --gfx-png "$out/$b-$size-gfx.png" "$f" >"$out/$b-$size.json" 2>"$out/$b-$size.err"
    done
    "$replay" "$f" >"$out/$b.txt" 2>&1
    "$replay" --json --offline --no-log --dim 2 --fg 3 "$f" >"$out/$b-opts.json" 2>&1
    "$replay" --json --dim 1 "$f" >"$out/$b-dim1.json" 2>&1
done

size=$(wc -c <"$out/road.vt")
# Finely through the walk of every piece at the start, then coarsely through the mix.
n=300
while [ $n -lt 24000 ]; do
    head -c $n "$out/road.vt" | "$replay" --json - >"$out/prefix-$n.json" 2>&1
    n=$((n + 300))
done
n=24000
while [ $n -lt "$size" ]; do
    head -c $n "$out/road.vt" | "$replay" --json - >"$out/prefix-$n.json" 2>&1
    n=$((n + 4000))
done
