// The device's end of a pseudo-terminal pair: the master side, with the slave's path for
// the terminal to open as its serial port.
#pragma once

#include <chrono>
#include <csignal>
#include <string>
#include <string_view>

namespace tarvik::sim {

enum class ReadStatus { Data, Timeout, Closed, Stopped };

struct ReadResult {
    ReadStatus status = ReadStatus::Timeout;
    std::string bytes;
};

// What a device does with its line; the demos talk through this.
class Line {
  public:
    virtual ~Line() = default;
    // False when the other end closed or a stop was asked for before every byte went.
    virtual bool write(std::string_view bytes) = 0;
    // Whatever arrives within `wait`, at most one read's worth.
    virtual ReadResult read(std::chrono::milliseconds wait) = 0;
};

// Set by the SIGINT and SIGTERM handlers; every wait below returns when it is set.
extern volatile std::sig_atomic_t gStopRequested;
void InstallStopHandlers();
// Sleeps for `duration` or until a stop is asked for.
void PauseFor(std::chrono::milliseconds duration);

class PtyLine final : public Line {
  public:
    PtyLine() = default;
    ~PtyLine() override;
    PtyLine(const PtyLine&) = delete;
    PtyLine& operator=(const PtyLine&) = delete;

    // Opens the pair with the line raw (8 bits, no echo, no translation); an error text
    // on failure, empty on success.
    std::string open();
    const std::string& path() const { return path_; }

    // True while some process holds the slave open.
    bool peerOpen() const;
    // Waits until the slave is open; false when a stop was asked for first.
    bool waitForPeer();

    bool write(std::string_view bytes) override;
    ReadResult read(std::chrono::milliseconds wait) override;

  private:
    int master_ = -1;
    std::string path_;
};

}  // namespace tarvik::sim
