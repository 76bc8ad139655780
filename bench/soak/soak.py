#!/usr/bin/env python3
"""Soak: the real window under Xvfb fed from a pseudo-terminal at 921,600 baud's byte
rate (92,160 bytes a second) of mixed text, escape sequences and graphics lines for a
long while, with the unplug watch kept busy: every 20 s the script announces a device
change (a "change" uevent on the pseudo-terminal multiplexer, which needs root), and the
window checks its port while the stream goes on. Every minute it samples the window process's
resident memory, open descriptors and threads, which must stay flat. The stream carries
markers, ENQ (answered by ACK) and ESC [6n (answered by a cursor report); at the end
every one sent must have been answered, or bytes were lost on the way.

    bench/soak/soak.py --program build/x/ui/tarvik --minutes 60 > soak.log
    bench/soak/soak.py --minutes 10 --rate 368640 --change-every 5   # harder, shorter

The window is connected the way a user does it: Shift held while CONNECT is chosen from
the right-click menu, then "<pty>:921600" typed into the question. Needs Xvfb and xdotool.
Exit status 0 when every marker was answered and the samples stayed within the limits.
"""
import argparse
import os
import random
import re
import signal
import subprocess
import sys
import threading
import time
import tty

RATE = 92160  # bytes a second: 921,600 baud at 10 bits a byte
STOPPING = threading.Event()  # set by SIGTERM or SIGINT: end early, but still report
ENQ, ACK = b"\x05", b"\x06"
CPR = re.compile(rb"\x1b\[\d+;\d+R")


def log(text):
    print(time.strftime("%H:%M:%S"), text, flush=True)


def piece(rng):
    """One piece of the mix: mostly text, with colours, moves, erases and graphics."""
    kind = rng.random()
    if kind < 0.55:
        words = " ".join(rng.choice(["soak", "tarvik", "921600", "lorem", "ipsum", "\xb0\xb1\xb2",
                                     "line", "of", "text"]) for _ in range(rng.randint(3, 12)))
        return words.encode("latin-1") + b"\r\n"
    if kind < 0.75:
        return b"\x1b[%d;%dm" % (rng.randint(30, 37), rng.randint(40, 47)) + b"colour\x1b[0m "
    if kind < 0.85:
        return b"\x1b[%d;%dH" % (rng.randint(1, 24), rng.randint(1, 80)) + b"*"
    if kind < 0.88:
        return rng.choice([b"\x1b[K", b"\x1b[1J", b"\x1b[2;22r\x1b[22;1H\n\x1b[r", b"\x1b7\x1b8"])
    x1, y1, x2, y2 = (rng.randint(0, 639), rng.randint(0, 287), rng.randint(0, 639),
                      rng.randint(0, 287))
    return rng.choice([b"\x10INK %d %d %d 1\r" % (rng.randint(0, 255), rng.randint(0, 255), 99),
                       b"\x10LINE %d %d %d %d\r" % (x1, y1, x2, y2),
                       b"\x10PLOT %d %d\r" % (x1, y1),
                       b"\x10ARC %d %d %d %d 0 90\r" % (x1, y1, x1 + 40, y1 + 40)])


class Answers(threading.Thread):
    """Reads what the window sends back and counts the answers."""

    def __init__(self, master):
        super().__init__(daemon=True)
        self.master = master
        self.acks = 0
        self.reports = 0
        self.stop = False

    def run(self):
        tail = b""
        while not self.stop:
            try:
                data = os.read(self.master, 65536)
            except OSError:
                # EIO while no one has the port open: before the connect, after the end.
                time.sleep(0.1)
                continue
            self.acks += data.count(ACK)
            tail += data
            self.reports += len(CPR.findall(tail))
            tail = tail[tail.rfind(b"R") + 1:] if b"R" in tail else tail[-16:]


def sample(pid):
    with open(f"/proc/{pid}/status") as f:
        status = dict(line.split(":", 1) for line in f if ":" in line)
    rss = int(status["VmRSS"].split()[0])
    threads = int(status["Threads"])
    fds = len(os.listdir(f"/proc/{pid}/fd"))
    return rss, fds, threads


def xdotool(env, *args):
    return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True).stdout


def connect(env, pid, port):
    """Shift + right click, CONNECT (the menu's first entry), then the typed choice."""
    window = ""
    for _ in range(100):
        window = xdotool(env, "search", "--onlyvisible", "--pid", str(pid)).split()
        if window:
            break
        time.sleep(0.1)
    if not window:
        sys.exit("the window did not appear")
    w = window[0]
    xdotool(env, "windowactivate", "--sync", w)
    xdotool(env, "mousemove", "--window", w, "200", "150")
    xdotool(env, "keydown", "shift")
    xdotool(env, "click", "3")
    time.sleep(0.5)
    xdotool(env, "key", "Down", "Return")
    xdotool(env, "keyup", "shift")
    time.sleep(1.0)
    xdotool(env, "type", "--delay", "20", f"{port}:921600")
    xdotool(env, "key", "Return")


def await_answer(master, answers, tries=20):
    """An ENQ a second until one is answered: the port may take a moment to open, and
    what was written before it opened is flushed."""
    for _ in range(tries):
        os.write(master, ENQ)
        time.sleep(1.0)
        if answers.acks > 0:
            return True
    return False


UEVENT = "/sys/devices/virtual/tty/ptmx/uevent"


def announce_change():
    """A device-change notification, as a USB adapter plugged in elsewhere makes: the
    window then checks its port while the stream goes on. Needs root; False without."""
    try:
        with open(UEVENT, "w") as f:
            f.write("change")
        return True
    except OSError:
        return False


def feed(master, minutes, answers, pid, rng, rate=RATE, change_every=0.0):
    """Writes at `rate`, markers among the pieces; announces a device change every
    `change_every` seconds (0: never); samples once a minute."""
    sent = {"enq": 0, "cpr": 0}
    samples = [sample(pid)]
    log("sample 0 min: rss %d kB, fds %d, threads %d" % samples[0])
    start = time.time()
    written = 0
    next_sample = start + 60
    next_change = start + change_every if change_every > 0 else float("inf")
    sent["changes"] = 0
    buffer = bytearray()
    while time.time() - start < minutes * 60 and not STOPPING.is_set():
        due = int((time.time() - start) * rate) - written
        while len(buffer) < due:
            buffer += piece(rng)
            if rng.random() < 0.02:
                buffer += ENQ
                sent["enq"] += 1
            elif rng.random() < 0.01:
                buffer += b"\x1b[6n"
                sent["cpr"] += 1
        if due > 0:
            os.write(master, bytes(buffer[:due]))
            written += due
            del buffer[:due]
        if time.time() >= next_change:
            sent["changes"] += announce_change()
            next_change += change_every
        if time.time() >= next_sample:
            samples.append(sample(pid))
            log("sample %d min: rss %d kB, fds %d, threads %d, sent %d bytes, "
                "ENQ %d/%d ACK, CPR %d/%d" % ((len(samples) - 1,) + samples[-1] +
                (written, sent["enq"], answers.acks, sent["cpr"], answers.reports)))
            next_sample += 60
        time.sleep(0.01)
    # What is on its way still gets answered: the tail of the stream drains first.
    os.write(master, bytes(buffer))
    return sent, samples, written + len(buffer)


def start_xvfb():
    """An X server on a display no one else uses: Xvfb picks it and says which."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as f:
        number = f.readline().strip()
    if not number:
        sys.exit("Xvfb did not start")
    return xvfb, ":" + number


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", default=os.path.join(here, "../../build/x/ui/tarvik"))
    ap.add_argument("--minutes", type=float, default=60)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--rate", type=int, default=RATE, help="bytes a second; default %d" % RATE)
    ap.add_argument("--change-every", type=float, default=20.0,
                    help="seconds between device-change notifications (0: none); default 20")
    args = ap.parse_args()
    for sig in (signal.SIGTERM, signal.SIGINT):
        signal.signal(sig, lambda *_: STOPPING.set())

    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb")
    master, slave = os.openpty()
    port = os.ttyname(slave)
    tty.setraw(slave)
    # The window must be the only opener of the port, or it is reported busy.
    os.close(slave)
    program = subprocess.Popen([args.program], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    answers = Answers(master)
    answers.start()
    try:
        time.sleep(2.0)
        connect(env, program.pid, port)
        if not await_answer(master, answers):
            sys.exit("no ACK after connecting to " + port)
        time.sleep(1.0)
        answers.acks = 0
        log(f"connected {args.program} (pid {program.pid}) to {port}")
        sent, samples, total = feed(master, args.minutes, answers, program.pid,
                                    random.Random(args.seed), args.rate, args.change_every)
        time.sleep(5.0)
        return report(sent, samples, total, answers)
    finally:
        answers.stop = True
        program.terminate()
        program.wait(timeout=10)
        xvfb.terminate()


def report(sent, samples, total, answers):
    first, last = samples[1] if len(samples) > 1 else samples[0], samples[-1]
    log("start (the first minute's sample, or the one at the connect): rss %d kB, fds %d, threads %d" % first)
    log("end: rss %d kB, fds %d, threads %d" % last)
    log("bytes sent %d; ENQ sent %d, ACK received %d; ESC[6n sent %d, reports received %d; "
        "device changes announced %d" %
        (total, sent["enq"], answers.acks, sent["cpr"], answers.reports, sent["changes"]))
    lost = sent["enq"] != answers.acks or sent["cpr"] != answers.reports
    # Flat: no more than 10 % (and 4 MB) of memory growth, the same descriptors and threads.
    grew = last[0] > first[0] * 1.1 + 4096 or last[1] != first[1] or last[2] != first[2]
    log("result: %s" % ("markers lost" if lost else "every marker answered") +
        ("; resources grew" if grew else "; resources flat"))
    return 1 if lost or grew else 0


if __name__ == "__main__":
    sys.exit(main())
