#!/bin/sh
# Writes the demo byte streams of this folder. Replay one with
#   tarvik-replay --text-png colours.png colours.vt
set -eu
cd "$(dirname "$0")"

e=$(printf '\033')

# colours.vt: the eight colours as text and as background, the styles, a double-line
# and a single-line box, the shades and half blocks of code page 437.
{
    printf '%s[2J%s[H' "$e" "$e"
    # A double-line box around the title.
    printf '\311'; i=0; while [ $i -lt 30 ]; do printf '\315'; i=$((i + 1)); done; printf '\273\r\n'
    printf '\272%s[1m   Tarvik colours and boxes   %s[0m\272\r\n' "$e" "$e"
    printf '\310'; i=0; while [ $i -lt 30 ]; do printf '\315'; i=$((i + 1)); done; printf '\274\r\n\r\n'

    set -- black red green yellow blue magenta cyan white
    n=0
    for name in "$@"; do
        printf '%s[3%dm%-8s%s[0m ' "$e" $n "$name" "$e"
        printf '%s[1;3%dmbold%s[0m ' "$e" $n "$e"
        printf '%s[4;3%dmunderline%s[0m ' "$e" $n "$e"
        printf '%s[1;4;3%dmboth%s[0m ' "$e" $n "$e"
        printf '%s[2;3%dmdim%s[0m ' "$e" $n "$e"
        printf '%s[7;3%dmreverse%s[0m ' "$e" $n "$e"
        printf '%s[4%dm  back  %s[0m ' "$e" $n "$e"
        printf '%s[30;4%dm text %s[0m\r\n' "$e" $n "$e"
        n=$((n + 1))
    done
    printf '\r\n'

    # A single-line table with joints, next to the shades and blocks.
    printf '\332\304\304\304\304\302\304\304\304\304\277   \260\260\261\261\262\262\333\333   \337\337\334\334\335\336\r\n'
    printf '\263 ab \263 cd \263   \260\260\261\261\262\262\333\333   \334\334\337\337\336\335\r\n'
    printf '\303\304\304\304\304\305\304\304\304\304\264\r\n'
    printf '\263 ef \263 gh \263   \326\322\267 \325\321\270 \311\313\273\r\n'
    printf '\300\304\304\304\304\301\304\304\304\304\331   \307\327\266 \306\330\265 \314\316\271\r\n'
    printf '              \323\320\275 \324\317\276 \310\312\274\r\n'
} > colours.vt

# charset.vt: every byte from 32 to 255 in rows of 32, as the screen shows them.
{
    printf '%s[2J%s[H' "$e" "$e"
    b=32
    while [ $b -lt 256 ]; do
        printf '%02X  ' $b
        c=0
        while [ $c -lt 32 ]; do
            printf "\\$(printf '%03o' $((b + c)))"
            c=$((c + 1))
        done
        printf '\r\n'
        b=$((b + 32))
    done
} > charset.vt
