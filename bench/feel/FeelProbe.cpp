// What a person at the keyboard meets, measured from outside the program on the X server it
// draws on, the same way for any program:
//
//   feel_probe map -- COMMAND [ARG...]
//       starts COMMAND and prints the milliseconds until its first window is mapped, then
//       ends it (SIGTERM, SIGKILL after two seconds).
//   feel_probe keys WINDOW Y0 COUNT
//       types COUNT letters into WINDOW (an X window id) with the XTest extension and
//       prints, for each, the milliseconds from the key press to the first change the
//       server draws in the window at or below row Y0 (the echo: the program's own status
//       line above Y0 is not counted). Each key goes in the middle of a half second of
//       the monotonic clock, where no blinking cursor turns, after the window has been
//       still for 150 ms.
//   feel_probe feed PATH FILE
//       writes FILE to the serial line at PATH (raw), then asks for the cursor position
//       (ESC [6n) and waits for the answer: every byte before it has then been through the
//       terminal. Prints the seconds from the first byte to the answer, and the answer.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

double nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

int usage() {
    std::fprintf(stderr,
                 "usage: feel_probe map -- COMMAND [ARG...]\n"
                 "       feel_probe keys WINDOW Y0 COUNT\n"
                 "       feel_probe feed PATH FILE\n");
    return 2;
}

// Waits for an X event for at most `ms` milliseconds; false when none came.
bool waitEvent(Display* dpy, double ms) {
    if (XPending(dpy) > 0) return true;
    pollfd p{ConnectionNumber(dpy), POLLIN, 0};
    const int waitMs = std::max(0, static_cast<int>(ms));
    if (::poll(&p, 1, waitMs) <= 0) return XPending(dpy) > 0;
    return XPending(dpy) > 0;
}

int mapTime(char** command) {
    Display* dpy = XOpenDisplay(nullptr);
    if (dpy == nullptr) return 1;
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);
    const double t0 = nowMs();
    const pid_t child = ::fork();
    if (child == 0) {
        ::execvp(command[0], command);
        _exit(127);
    }
    double mapped = -1;
    while (mapped < 0 && nowMs() - t0 < 20000) {
        if (!waitEvent(dpy, 100)) {
            if (::waitpid(child, nullptr, WNOHANG) == child) break;
            continue;
        }
        XEvent e;
        XNextEvent(dpy, &e);
        if (e.type == MapNotify) mapped = nowMs() - t0;
    }
    ::kill(child, SIGTERM);
    for (int i = 0; i < 200 && ::waitpid(child, nullptr, WNOHANG) != child; ++i) ::usleep(10000);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    XCloseDisplay(dpy);
    if (mapped < 0) return 1;
    std::printf("%.2f\n", mapped);
    return 0;
}

int keys(Window window, int y0, int count) {
    Display* dpy = XOpenDisplay(nullptr);
    if (dpy == nullptr) return 1;
    int damageEvent = 0, damageError = 0, major = 0, minor = 0, xtestEvent = 0, xtestError = 0;
    if (!XDamageQueryExtension(dpy, &damageEvent, &damageError) ||
        !XTestQueryExtension(dpy, &xtestEvent, &xtestError, &major, &minor)) {
        std::fprintf(stderr, "feel_probe: the X server lacks DAMAGE or XTEST\n");
        return 1;
    }
    XWindowAttributes attrs{};
    XGetWindowAttributes(dpy, window, &attrs);
    const Damage damage = XDamageCreate(dpy, window, XDamageReportRawRectangles);
    // The pointer into the window and the focus on it, as a click would leave them.
    int rootX = 0, rootY = 0;
    Window childWin = 0;
    XTranslateCoordinates(dpy, window, DefaultRootWindow(dpy), attrs.width / 2, attrs.height / 2,
                          &rootX, &rootY, &childWin);
    XTestFakeMotionEvent(dpy, -1, rootX, rootY, CurrentTime);
    XSetInputFocus(dpy, window, RevertToParent, CurrentTime);
    XSync(dpy, False);
    ::usleep(300000);

    // Whether a damage event touches the window at or below row y0.
    const auto below = [&](const XEvent& e) {
        if (e.type != damageEvent + XDamageNotify) return false;
        const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(e);
        return d.area.y + d.area.height > y0;
    };
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        // Still for 150 ms, then the middle of a half second.
        double stillSince = nowMs();
        while (nowMs() - stillSince < 150) {
            if (waitEvent(dpy, 150 - (nowMs() - stillSince))) {
                XEvent e;
                XNextEvent(dpy, &e);
                if (below(e)) stillSince = nowMs();
            }
        }
        const double phase = std::fmod(nowMs(), 500.0);
        const double wait = phase <= 250 ? 250 - phase : 750 - phase;
        ::usleep(static_cast<useconds_t>(wait * 1000));
        while (XPending(dpy) > 0) {
            XEvent e;
            XNextEvent(dpy, &e);
        }
        const KeyCode code = XKeysymToKeycode(dpy, static_cast<KeySym>(XK_a + i % 26));
        const double t0 = nowMs();
        XTestFakeKeyEvent(dpy, code, True, CurrentTime);
        XTestFakeKeyEvent(dpy, code, False, CurrentTime);
        XFlush(dpy);
        double seen = -1;
        while (seen < 0 && nowMs() - t0 < 2000) {
            if (!waitEvent(dpy, 2000 - (nowMs() - t0))) continue;
            XEvent e;
            XNextEvent(dpy, &e);
            if (below(e)) seen = nowMs() - t0;
        }
        if (seen < 0) {
            std::fprintf(stderr, "feel_probe: no echo within 2 s for key %d\n", i + 1);
            continue;
        }
        times.push_back(seen);
        std::printf("%.3f\n", seen);
        std::fflush(stdout);
    }
    XDamageDestroy(dpy, damage);
    XCloseDisplay(dpy);
    return times.empty() ? 1 : 0;
}

int feed(const char* path, const char* file) {
    const int line = ::open(path, O_RDWR | O_NOCTTY);
    const int in = ::open(file, O_RDONLY);
    if (line < 0 || in < 0) {
        std::perror("feel_probe feed");
        return 1;
    }
    termios t{};
    if (::tcgetattr(line, &t) == 0) {
        ::cfmakeraw(&t);
        ::tcsetattr(line, TCSANOW, &t);
    }
    std::vector<char> bytes;
    char chunk[65536];
    for (ssize_t n; (n = ::read(in, chunk, sizeof chunk)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + n);
    ::close(in);
    // Nothing the terminal said before counts.
    ::tcflush(line, TCIFLUSH);
    const double t0 = nowMs();
    for (std::size_t at = 0; at < bytes.size();) {
        const ssize_t w =
            ::write(line, bytes.data() + at, std::min<std::size_t>(65536, bytes.size() - at));
        if (w < 0 && errno != EINTR) return 1;
        if (w > 0) at += static_cast<std::size_t>(w);
    }
    const char ask[] = "\x1b[6n";
    if (::write(line, ask, 4) != 4) return 1;
    std::string answer;
    while (answer.find('R') == std::string::npos && nowMs() - t0 < 600000) {
        pollfd p{line, POLLIN, 0};
        if (::poll(&p, 1, 1000) <= 0) continue;
        const ssize_t n = ::read(line, chunk, sizeof chunk);
        if (n > 0) answer.append(chunk, static_cast<std::size_t>(n));
    }
    const double seconds = (nowMs() - t0) / 1e3;
    const std::size_t esc = answer.rfind('\x1b');
    const std::string shown = esc == std::string::npos ? answer : answer.substr(esc + 1);
    std::printf("%.4f %zu %s\n", seconds, bytes.size(), shown.c_str());
    ::close(line);
    return answer.find('R') == std::string::npos ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string what = argv[1];
    if (what == "map" && argc > 3 && std::strcmp(argv[2], "--") == 0) return mapTime(argv + 3);
    if (what == "keys" && argc == 5) {
        return keys(static_cast<Window>(std::strtoul(argv[2], nullptr, 0)), std::atoi(argv[3]),
                    std::atoi(argv[4]));
    }
    if (what == "feed" && argc == 4) return feed(argv[2], argv[3]);
    return usage();
}
