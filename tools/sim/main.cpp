// tarvik-sim: a pretend device on a pseudo-terminal, to try the terminal without hardware.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "tools/sim/Device.h"
#include "tools/sim/LoggedLine.h"
#include "tools/sim/PtyLine.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/Streams.h"

namespace {

using namespace tarvik::sim;
using std::chrono::milliseconds;

void say(const std::string& text) {
    std::cerr << "tarvik-sim: " << text << std::endl;
}

// The symlink made by --link, removed at exit if it still points at this run's line.
class LinkGuard {
  public:
    LinkGuard(std::string link, std::string target)
        : link_(std::move(link)), target_(std::move(target)) {}
    ~LinkGuard() {
        char now[4096] = {};
        if (made_ && ::readlink(link_.c_str(), now, sizeof now - 1) > 0 && target_ == now) {
            ::unlink(link_.c_str());
        }
    }
    LinkGuard(const LinkGuard&) = delete;
    LinkGuard& operator=(const LinkGuard&) = delete;

    // An error text, or empty. A stale symlink of an earlier run is replaced; any other
    // file at that path is left alone.
    std::string make() {
        char old[4096] = {};
        if (::readlink(link_.c_str(), old, sizeof old - 1) >= 0) ::unlink(link_.c_str());
        if (::symlink(target_.c_str(), link_.c_str()) != 0) {
            return "cannot make the link " + link_ + ": " + std::strerror(errno);
        }
        made_ = true;
        return {};
    }

  private:
    std::string link_;
    std::string target_;
    bool made_ = false;
};

// The menu device; it outlives the terminal closing the line and greets it again.
int runDevice(PtyLine& pty, Line& line, const SimOptions& options) {
    Device device(line, options.pause);
    while (pty.waitForPeer()) {
        say("the terminal opened the line");
        // A terminal sets the line up after opening it, and may flush it while doing so.
        PauseFor(milliseconds(200));
        bool open = device.start();
        while (open) {
            ReadResult r = line.read(milliseconds(200));
            if (r.status == ReadStatus::Stopped) return 0;
            open = r.status != ReadStatus::Closed && (r.bytes.empty() || device.feed(r.bytes));
        }
        if (gStopRequested) return 0;
        say("the terminal closed the line; waiting for it to open " + pty.path() + " again");
    }
    return 0;
}

// Waits, reading and dropping what comes, until the terminal closes the line or a stop.
void idleUntilClosed(Line& line) {
    for (;;) {
        const ReadStatus s = line.read(milliseconds(200)).status;
        if (s == ReadStatus::Closed) say("the terminal closed the line");
        if (s == ReadStatus::Closed || s == ReadStatus::Stopped) return;
    }
}

int runStream(PtyLine& pty, Line& line, const SimOptions& options) {
    std::string script;
    if (!options.script.empty()) {
        std::ifstream in(options.script, std::ios::binary);
        if (!in) {
            say("cannot read " + options.script + ": " + std::strerror(errno));
            return 1;
        }
        script.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (!pty.waitForPeer()) return 0;
    const StreamResult result =
        options.floodBytes ? Flood(pty, *options.floodBytes) : Replay(pty, script, options.rate);
    say("wrote " + std::to_string(result.written) + " bytes" +
        (result.complete ? "" : ", then the line closed or a stop came"));
    if (result.complete) idleUntilClosed(line);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const ParsedSimOptions parsed = ParseSimOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "tarvik-sim: " << parsed.error << "\n" << kSimUsage;
        return 2;
    }
    const SimOptions& options = parsed.options;
    if (options.help) {
        std::cout << kSimUsage;
        return 0;
    }
    InstallStopHandlers();
    PtyLine line;
    if (const std::string error = line.open(); !error.empty()) {
        say(error);
        return 1;
    }
    LinkGuard link(options.link, line.path());
    if (!options.link.empty()) {
        if (const std::string error = link.make(); !error.empty()) {
            say(error);
            return 1;
        }
    }
    LoggedLine logged(line);
    if (!options.log.empty()) {
        if (const std::string error = logged.open(options.log); !error.empty()) {
            say(error);
            return 1;
        }
    }
    std::cout << line.path() << std::endl;
    const std::string shown = options.link.empty() ? line.path() : options.link;
    say("connect Tarvik to " + shown + " (Shift + CONNECT, " + shown + ":115200); Ctrl+C ends");
    const bool stream = options.floodBytes || !options.script.empty();
    return stream ? runStream(line, logged, options) : runDevice(line, logged, options);
}
