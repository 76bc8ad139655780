/*
 * Runs a private X server for the window tests and drives it with command-line tools. The
 * constructor starts Xvfb and learns the display number through a pipe; later calls pass that
 * display to xdotool and import and read their output from files in the work folder. Screenshots
 * come back as PPM files that are parsed here into pixels. The waiting calls share one polling
 * loop, which repeats a check until it holds or its time is up.
 */
#include "Desktop.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <thread>

namespace tarvik::testing {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// The display number Xvfb writes to the -displayfd pipe, then a newline.
std::string readDisplayNumber(int fd, ChildProcess& xvfb, std::chrono::milliseconds limit) {
    std::string got;
    const auto deadline = SteadyClock::now() + limit;
    while (SteadyClock::now() < deadline && got.find('\n') == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        // Waits in slices of 20 ms, so a server that has died ends the wait early instead of using
        // up the whole limit.
        if (::poll(&p, 1, 20) <= 0) {
            if (!xvfb.running()) break;
            continue;
        }
        char buf[32];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // Zero means that the last write end was closed. That can show here because the
        // constructor closes its own copy once the child is started.
        if (n <= 0) break;
        got.append(buf, static_cast<std::size_t>(n));
    }
    // Without the newline the number may be cut short, 1 instead of 12, so it is not used.
    if (got.find('\n') == std::string::npos) return {};
    return got.substr(0, got.find('\n'));
}

// The next token of a PPM header, passing over blanks and comments.
std::optional<int> headerNumber(const std::string& bytes, std::size_t& pos) {
    while (pos < bytes.size()) {
        if (bytes[pos] == '#') {
            // Stops on the newline that ends the comment, and the step below passes it.
            pos = bytes.find('\n', pos);
            if (pos == std::string::npos) return std::nullopt;
        } else if (!std::isspace(static_cast<unsigned char>(bytes[pos]))) {
            break;
        }
        ++pos;
    }
    int value = 0;
    const std::size_t start = pos;
    while (pos < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[pos]))) {
        value = value * 10 + (bytes[pos++] - '0');
    }
    // No digit at this place means that the header is malformed. Otherwise pos is left just after
    // the number.
    if (pos == start) return std::nullopt;
    return value;
}

}  // namespace

std::uint32_t Shot::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    // Three bytes a pixel, row after row: in a picture 800 wide, pixel (2, 1) starts at byte (800
    // + 2) * 3 = 2406.
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return (std::uint32_t{rgb[i]} << 16) | (std::uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
}

std::optional<Shot> Shot::parsePpm(const std::string& bytes) {
    if (bytes.rfind("P6", 0) != 0) return std::nullopt;
    std::size_t pos = 2;
    const auto w = headerNumber(bytes, pos);
    const auto h = headerNumber(bytes, pos);
    const auto maxval = headerNumber(bytes, pos);
    // A missing maxval also differs from 255, so this one comparison covers both cases.
    if (!w || !h || maxval != 255 || pos >= bytes.size()) return std::nullopt;
    ++pos;  // the one blank after the header
    const std::size_t size = static_cast<std::size_t>(*w) * *h * 3;
    // Checked before the copy, which would otherwise read past the end of a file cut short. Bytes
    // after the pixels are ignored.
    if (bytes.size() - pos < size) return std::nullopt;
    Shot shot{*w, *h, {}};
    shot.rgb.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                    bytes.begin() + static_cast<std::ptrdiff_t>(pos + size));
    return shot;
}

XServer::XServer(const std::string& workDir) : workDir_(workDir) {
    int fds[2];
    // Close-on-exec keeps the read end, and later this pipe as a whole, from leaking into started
    // programs.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        error_ = std::string("cannot start the X server: pipe: ") + std::strerror(errno);
        return;
    }
    const std::string log = workDir + "/xvfb.log";
    ChildProcess::Setup setup;
    setup.args = {
        "-displayfd", std::to_string(fds[1]), "-screen", "0", "800x600x24", "-nolisten", "tcp",
        "-noreset"};
    setup.errPath = log;
    // The arguments name this descriptor by number, so it has to be open in the child under the
    // same number.
    setup.extraFd = fds[1];
    xvfb_ = std::make_unique<ChildProcess>("Xvfb", setup);
    ::close(fds[1]);
    if (!xvfb_->started()) {
        error_ = "cannot start the X server: " + xvfb_->startError();
    } else if (const std::string n = readDisplayNumber(fds[0], *xvfb_, 10s); !n.empty()) {
        display_ = ":" + n;
    } else {
        // Gives a failing server a moment to end, so that its exit status and log can go into the
        // message.
        xvfb_->waitForExit(1s);
        error_ = "cannot start the X server: Xvfb gave no display number (" +
                 xvfb_->exitDescription() + "): " + readFile(log);
    }
    ::close(fds[0]);
}

std::optional<std::string> XServer::tool(const std::string& program,
                                         const std::vector<std::string>& args) {
    // All calls write to the same file, so the output is read before the next tool runs.
    const std::string out = workDir_ + "/tool.out";
    ChildProcess p(program, {.args = args,
                             .set = {displayVariable()},
                             .unset = {},
                             .outPath = out,
                             .errPath = workDir_ + "/tool.err",
                             .extraFd = -1});
    if (!p.waitForExit(5s) || p.status() != 0) return std::nullopt;
    return readFile(out);
}

std::optional<std::string> XServer::findWindow(const std::string& name,
                                               std::chrono::milliseconds limit) {
    std::optional<std::string> found;
    // One search may itself take up to the tool's 5 s, so the wait can run past the limit.
    waitUntil(limit, [&] {
        const auto out = tool("xdotool", {"search", "--onlyvisible", "--name", name});
        // With several matches, one a line, the first is taken.
        if (out && !out->empty()) found = out->substr(0, out->find('\n'));
        return found.has_value();
    });
    return found;
}

std::optional<Geometry> XServer::geometry(const std::string& window) {
    const auto out = tool("xdotool", {"getwindowgeometry", "--shell", window});
    if (!out) return std::nullopt;
    Geometry g;
    std::istringstream lines(*out);
    for (std::string line; std::getline(lines, line);) {
        const auto eq = line.find('=');
        // Lines without an equals sign are skipped, and keys other than the four below are
        // ignored.
        if (eq == std::string::npos) continue;
        const int v = std::atoi(line.c_str() + eq + 1);
        const std::string key = line.substr(0, eq);
        if (key == "X") g.x = v;
        if (key == "Y") g.y = v;
        if (key == "WIDTH") g.width = v;
        if (key == "HEIGHT") g.height = v;
    }
    return g;
}

std::optional<Shot> XServer::shot(const std::string& name) {
    const std::string path = workDir_ + "/" + name + ".ppm";
    // The depth of 8 gives the maxval of 255 that parsePpm insists on, and the ppm: prefix fixes
    // the format.
    if (!tool("import", {"-window", "root", "-depth", "8", "ppm:" + path})) {
        return std::nullopt;
    }
    return Shot::parsePpm(readFile(path));
}

bool XServer::waitForShot(const std::string& name, std::chrono::milliseconds limit,
                          const std::function<bool(const Shot&)>& check) {
    return waitUntil(limit, [&] {
        // Each try overwrites the same file, so after a timeout it shows the last screen that was
        // captured.
        const auto s = shot(name);
        return s && check(*s);
    });
}

bool waitUntil(std::chrono::milliseconds limit, const std::function<bool()>& done) {
    const auto deadline = SteadyClock::now() + limit;
    for (;;) {
        // Checked before the clock, so even a limit of 0 gets one try.
        if (done()) return true;
        if (SteadyClock::now() >= deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
}

}  // namespace tarvik::testing
