// A running tarvik-sim and the test holding the far end of its line, opened the way the
// terminal opens a serial port: raw, 8 bits, no echo.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik::testing {

class SimProcess {
  public:
    explicit SimProcess(const std::vector<std::string>& args);
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    const std::string& path() const { return path_; }
    bool lineOpen() const { return fd_ >= 0; }

    void openLine();
    void closeLine();
    void send(std::string_view bytes);
    // Reads until `wanted` has come (true) or a generous deadline has passed (false);
    // everything read since the last call is kept in `received()`.
    bool waitFor(std::string_view wanted,
                 std::chrono::milliseconds limit = std::chrono::seconds(10));
    // The same, for a `wanted` that comes after the first `after` (a prompt that the
    // device shows again after each line).
    bool waitForAfter(std::string_view after, std::string_view wanted,
                      std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Reads until `count` bytes have come in all, or the deadline.
    bool waitForCount(std::size_t count,
                      std::chrono::milliseconds limit = std::chrono::seconds(30));
    // Whatever comes within `wait`.
    std::string drain(std::chrono::milliseconds wait);
    const std::string& received() const { return received_; }
    void forget() { received_.clear(); }

    // Sends SIGTERM and waits; the exit status, or -1 when it did not exit normally.
    int stop();
    // Waits for the program to end by itself; -1 when it did not within the deadline.
    int waitForExit(std::chrono::milliseconds limit = std::chrono::seconds(10));
    // The program's standard error so far.
    std::string errors();
    // Waits until the program has said `wanted` on standard error.
    bool waitForError(std::string_view wanted,
                      std::chrono::milliseconds limit = std::chrono::seconds(10));

  private:
    bool readSome(std::chrono::milliseconds wait);

    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    int fd_ = -1;
    std::string path_;
    std::string received_;
    std::string errors_;
};

}  // namespace tarvik::testing
