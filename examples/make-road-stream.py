#!/usr/bin/env python3
"""Writes road.vt: a byte stream that walks every escape sequence and graphics command
the terminal knows, the ones it rejects, and their edge cases, followed by a long
seeded mix of the same pieces. Replaying it before and after a change to the receive
road and comparing the output shows whether the road's behaviour moved:

    examples/make-road-stream.py > /tmp/road.vt
    tarvik-replay --json /tmp/road.vt > before.json
"""
import random
import sys

ESC = b"\x1b"
CSI = ESC + b"["
DLE = b"\x10"
CR = b"\r"


def csi(text):
    return CSI + text.encode("latin-1")


def gfx(text):
    return DLE + text.encode("latin-1") + CR


# The counted moves: empty, zero, one, several, past the edge, past 32 bits, not a number.
COUNTS = ["", "0", "1", "3", "30", "99", "2147483647", "2147483648", "99999999999", "?1", "1;2", ";"]
POSITIONS = ["", "0", "5", "0;0", "12;40", "24;80", "25;81", "99;99", "1;2;3", ";7", "7;", "?3;4",
             "2147483648;5", "3;2147483648"]
ERASES = ["", "0", "1", "2", "3", "?1", "1;1", "00", "2147483648"]
MODES = ["?9", "?1006", "?1015", "?1000", "9", "?9;1006", "", "?"]
SGRS = ["", "0", "1", "2", "4", "7", "30", "31;42", "37;47", "39;49", "1;4;7;33;44", "2;35",
        "38", "90", "5", ";", "1;", ";1", "?1", "2147483648", "0;1;2;4;7;30;40;39;49"]
REPORTS = ["6", "5", "", "06", "6;6", "?6"]
REGIONS = ["", "5;20", "1;24", "3;3", "20;5", "0;30", "2;99", "5", "1;2;3", "?5;20", ";"]
ESC_FINALS = b"78DEMc=>Z#("
UNKNOWN_FINALS = b"@EFGIJKLPSTXZ`abcdegijkopqstuvwxyz{|}~"
CONTROLS = [b"\x07", b"\x08", b"\t", b"\n", b"\r", b"\x05", b"\x00", b"\x01", b"\x7f", b"\x0b", b"\x0c"]

GFX_LINES = [
    "CLEAR 0 0 639 287", "C 10 10 100 100", "clear 100 100 10 10", "CLEAR -5 -5 9999 9999",
    "INK 255 255 0 1", "I 0 255 0 3", "ink 300 -5 128 -1", "INK 255 0 255 0", "INK 0 0 255 8",
    "LINE 0 0 639 287", "L 10 200 600 20", "line -1000 -1000 5000 3000", "LINE 5 5 5 5",
    "PLOT 320 144", "P -1 -1", "plot 639 287",
    "ARC 100 50 300 250 0 90", "A 200 20 400 120 270 90", "arc 50 50 50 50 0 0", "ARC 10 10 200 40 45 45",
    "ARC 300 100 500 280 -90 720", "ARC -50000 -50000 50000 50000 10 20",
    "FILL 150 150", "F 0 0", "fill 9999 9999",
    "MOVETO 20 20", "DRAWTO 200 40", "M 300 300", "D -10 5", "moveto 1 2", "drawto 3 4",
    "SCROLL 0 0 639 287 5 -3", "S 100 100 200 200 -10 10", "scroll 0 0 10 10 0 0",
    "?", "? 1 2", "X 1 2", "CIRCLE 1 2", "LINE 1 2 3", "LINE a b c d", "LINE 1,2;3 4",
    "LINE\t1\t2\t3\t4", "  LINE 1 2 3 4  ", "LINE+1-2 3 4", "LINE 1 2 3 4 5 6 7", "",
    "PLOT 2147483647 -2147483648", "PLOT 2147483648 0", "PLOT 0x10 5", "PLOT 1.5 2",
]


def walk():
    """Every piece once, in a fixed order."""
    out = [csi("2J"), csi("H"), b"road stream\r\n"]
    for final in "ABCD":
        for n in COUNTS:
            out += [csi("12;40H"), csi(n + final), b"*"]
    out += [csi("5;20r"), csi("2;40H")]
    for final in "AB":
        for n in COUNTS:
            out += [csi("10;40H"), csi(n + final), b"m", csi("1;40H"), csi(n + final), b"o"]
    out.append(csi("r"))
    for final in "Hf":
        for p in POSITIONS:
            out += [csi(p + final), b"#"]
    for final in "JK":
        for p in ERASES:
            out += [csi("1;1H"), b"x" * 200, csi("8;30H"), csi(p + final)]
    for final in "hl":
        for p in MODES:
            out.append(csi(p + final))
    for p in SGRS:
        out += [csi(p + "m"), b"sgr "]
    out.append(csi("0m"))
    for p in REPORTS:
        out += [csi("7;9H"), csi(p + "n")]
    for p in REGIONS:
        out += [csi(p + "r"), b"region\n\n\n"]
    out.append(csi("r"))
    for f in ESC_FINALS:
        out += [csi("4;4H"), csi("1;31m"), ESC + bytes([f]), b"e"]
    for f in UNKNOWN_FINALS:
        out += [csi(chr(f)), ESC + bytes([f])]
    # Save and restore with attributes, restore without a save, double restore.
    out += [csi("3;7H"), csi("1;4;7;32;45m"), ESC + b"7", csi("0m"), csi("20;60H"), ESC + b"8",
            b"restored", ESC + b"8", ESC + b"8", csi("0m")]
    # Index, next line and reverse index at and away from the margins.
    for region in ["", "6;12"]:
        out.append(csi(region + "r"))
        for row in ["1", "6", "12", "24"]:
            for f in b"DEM":
                out += [csi(row + ";50H"), ESC + bytes([f]), b"i"]
    out.append(csi("r"))
    # Lengths around the bound: 248..252 bytes in a CSI, and ESC bytes inside sequences.
    for n in range(245, 254):
        out += [CSI + b"1;" * (n // 2) + b"1"[: n % 2] + b"m", b"|"]
        out += [CSI + b"9" * n + b"C", b"|"]
    out += [ESC + ESC + b"[5C", CSI + b"1" + ESC + b"[2J", CSI + b"\x10LINE 1 2 3 4\r", ESC + b"\x10"]
    out += [CSI + b"12" + b"\x05", ESC + b"\x07", ESC + b"\r"]
    for c in CONTROLS:
        out += [c, b"ctl"]
    out += [bytes(range(128, 256)), bytes(range(32, 127))]
    # Wrap: text in column 80, a tab past it, a backspace at the edge.
    out += [csi("5;75H"), b"wrap-around text", csi("6;79H"), b"ab\tc", csi("7;80H"), b"Z\x08Y",
            csi("24;79H"), b"bottom wrap\r\n", csi("24;80H"), b"\t\t"]
    for line in GFX_LINES:
        out += [gfx(line), b"\n", b"after "]
    out += [gfx("PLOT 1 2") + b"x", gfx("LINE 1 2 3 4") + b"\r\n"]
    out += [DLE + b"A" * 260 + CR, DLE + b"LINE 1 2 " + b"1" * 240 + CR, DLE + b"PLOT 1 2"]
    out += [b" then text" + CR, DLE + b"P" + ESC + b"[1m" + b" 1 2" + CR, DLE + DLE + b"P 3 4" + CR]
    return out


def pieces():
    """The same kinds of pieces, for the seeded mix."""
    p = []
    for final in "ABCD":
        p += [csi(n + final) for n in COUNTS]
    p += [csi(x + "H") for x in POSITIONS] + [csi(x + "f") for x in POSITIONS]
    p += [csi(x + "J") for x in ERASES] + [csi(x + "K") for x in ERASES]
    p += [csi(x + "h") for x in MODES] + [csi(x + "l") for x in MODES]
    p += [csi(x + "m") for x in SGRS] + [csi(x + "n") for x in REPORTS]
    p += [csi(x + "r") for x in REGIONS]
    p += [ESC + bytes([f]) for f in ESC_FINALS + UNKNOWN_FINALS]
    p += CONTROLS + [gfx(x) for x in GFX_LINES] + [gfx(x) + b"\n" for x in GFX_LINES[:20]]
    p += [b"Hello, world", b"0123456789" * 9, bytes(range(160, 200)), b"\r\n", b"\n" * 5]
    p += [ESC, CSI, CSI + b"12;", DLE, DLE + b"LINE 1", CR]
    return p


def main():
    rng = random.Random(20240905)
    out = walk()
    mix = pieces()
    total = sum(len(x) for x in out)
    while total < 400_000:
        piece = rng.choice(mix)
        out.append(piece)
        total += len(piece)
    out += [CSI + b"r", CSI + b"0m", b"\r\nend\r\n"]
    sys.stdout.buffer.write(b"".join(out))


if __name__ == "__main__":
    main()
