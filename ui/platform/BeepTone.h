// The terminal's bell on Windows: the system's own Beep(440, 250), played on a worker
// thread so that ringing returns at once and the window never waits for the sound. A bell
// that comes while the tone still sounds is dropped, not queued. Needs no Qt Multimedia.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/Clock.h"

namespace tarvik {

class BeepTone {
  public:
    static constexpr int kFrequencyHz = 440;
    static constexpr int kDurationMs = 250;

    explicit BeepTone(const Clock& clock);
    // Lets a tone that sounds finish, then ends the worker.
    ~BeepTone();
    BeepTone(const BeepTone&) = delete;
    BeepTone& operator=(const BeepTone&) = delete;

    // True when the tone sounds, or still sounds from a bell before; false once Beep has
    // failed (no sound device), so that the window can show the bell instead. Never waits.
    bool ring();

    // How many bells were handed to the worker, the dropped ones not counted.
    int tonesAsked() const { return tonesAsked_; }

  private:
    void run();

    const Clock& clock_;
    bool ringing_ = false;
    std::uint32_t ringStart_ = 0;
    int tonesAsked_ = 0;

    std::mutex mutex_;
    std::condition_variable wake_;
    bool due_ = false;
    bool stopping_ = false;
    std::atomic<bool> sounds_{true};  // what the last Beep said
    std::thread worker_;              // last: starts once everything it uses is built
};

}  // namespace tarvik
