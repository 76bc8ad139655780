// A program the test starts and ends (looked up on PATH): its outputs go to files, its environment
// is this process's with some variables set or removed, and every wait for it is bounded.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace tarvik::testing {

class ChildProcess {
  public:
    struct Setup {
        std::vector<std::string> args;   // without the program's own name
        std::vector<std::string> set;    // "NAME=value"
        std::vector<std::string> unset;  // "NAME"
        std::string outPath = "/dev/null";
        std::string errPath = "/dev/null";
        int extraFd = -1;  // handed on to the child under the same number
    };

    ChildProcess(const std::string& program, const Setup& setup);
    // Ends the program (SIGTERM, then SIGKILL) if it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    const std::string& startError() const { return startError_; }

    // True, and the exit status in `status()`, when the program ended within `limit`.
    bool waitForExit(std::chrono::milliseconds limit);
    bool running();
    // -1 while running or when it did not exit normally (a signal ended it).
    int status() const { return status_; }
    std::string exitDescription() const;
    void terminate();

  private:
    bool reap(bool block);

    pid_t pid_ = -1;
    int status_ = -1;
    int rawStatus_ = 0;
    bool ended_ = false;
    std::string startError_;
};

std::string readFile(const std::string& path);

}  // namespace tarvik::testing
