// The terminal's bell: a 440 Hz tone of 250 ms on the default audio output. Ringing
// returns at once and never waits for the sound; a bell that comes while the tone still
// sounds is dropped, not queued, so a flood of bells costs one clock reading each. Where
// there is no audio output no tone sounds, and ring() says so, so that the window can show
// the bell instead.
#pragma once

#include <QAudioFormat>
#include <QBuffer>
#include <QByteArray>
#include <cstdint>
#include <memory>

#include "core/Clock.h"

class QAudioSink;

namespace tarvik {

class BellTone {
  public:
    static constexpr int kFrequencyHz = 440;
    static constexpr int kDurationMs = 250;

    explicit BellTone(const Clock& clock);
    ~BellTone();
    BellTone(const BellTone&) = delete;
    BellTone& operator=(const BellTone&) = delete;

    // True when the tone sounds, or still sounds from a bell before; false where no tone
    // can sound (no audio output, or one that refused the tone).
    bool ring();

    // How many bells reached the audio output (or found there was none), the dropped
    // ones not counted.
    int tonesAsked() const { return tonesAsked_; }

  private:
    bool play();

    const Clock& clock_;
    bool ringing_ = false;
    std::uint32_t ringStart_ = 0;
    bool sounding_ = false;  // whether the last tone started
    int tonesAsked_ = 0;
    std::unique_ptr<QAudioSink> sink_;
    QByteArray samples_;
    QBuffer buffer_;
};

// `ms` milliseconds of a sine tone of `hz` in `format`, every channel alike, faded in and
// out over a few milliseconds so that it starts and stops without a click. Empty for a
// format without samples it can write.
QByteArray toneSamples(const QAudioFormat& format, int hz, int ms);

}  // namespace tarvik
