// The terminal's bell: a 440 Hz tone of 250 ms on the default audio output. Ringing
// returns at once and never waits for the sound; a bell that comes while the tone still
// sounds is dropped, not queued, so a flood of bells costs one clock reading each. Where
// there is no audio output no tone sounds, and ring() says so, so that the window can show
// the bell instead.
//
// The audio output is opened at the first bell: it lives in the tone module
// (ToneOutput.h), loaded then, so that the audio libraries stay out of a program that
// never rings.
#pragma once

#include <QLibrary>
#include <QString>
#include <cstdint>
#include <memory>

#include "core/Clock.h"
#include "ui/platform/ToneOutput.h"

namespace tarvik {

class BellTone {
  public:
    static constexpr int kFrequencyHz = 440;
    static constexpr int kDurationMs = 250;

    // The tone module is looked for beside the program and where it is installed.
    explicit BellTone(const Clock& clock);
    // The tone module at `modulePath`; an empty path opens no output.
    BellTone(const Clock& clock, QString modulePath);
    ~BellTone();
    BellTone(const BellTone&) = delete;
    BellTone& operator=(const BellTone&) = delete;

    // True when the tone sounds, or still sounds from a bell before; false where no tone
    // can sound (no audio output or tone module, or an output that refused the tone).
    bool ring();

    // How many bells reached the audio output (or found there was none), the dropped
    // ones not counted.
    int tonesAsked() const { return tonesAsked_; }
    // Whether the tone module has been loaded and gave an output.
    bool outputOpen() const { return output_ != nullptr; }

    // Where the program's tone module is: beside the program in a build tree, under the
    // library folder once installed.
    static QString defaultModulePath();

  private:
    bool play();

    const Clock& clock_;
    const QString modulePath_;
    bool ringing_ = false;
    std::uint32_t ringStart_ = 0;
    bool sounding_ = false;  // whether the last tone started
    int tonesAsked_ = 0;
    bool triedModule_ = false;
    QLibrary module_;
    std::unique_ptr<ToneOutput> output_;
};

}  // namespace tarvik
