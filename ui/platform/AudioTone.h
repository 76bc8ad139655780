// The tone on Qt Multimedia's default audio output: the inside of the tone module.
#pragma once

#include <QAudioFormat>
#include <QBuffer>
#include <QByteArray>
#include <memory>

#include "ui/platform/ToneOutput.h"

class QAudioSink;

namespace tarvik {

class AudioTone final : public ToneOutput {
  public:
    AudioTone();
    ~AudioTone() override;
    bool play(int hz, int ms) override;

  private:
    std::unique_ptr<QAudioSink> sink_;
    QByteArray samples_;
    QBuffer buffer_;
};

// `ms` milliseconds of a sine tone of `hz` in `format`, every channel alike, faded in and
// out over a few milliseconds so that it starts and stops without a click. No bytes for a
// format without samples it can write.
QByteArray toneSamples(const QAudioFormat& format, int hz, int ms);

}  // namespace tarvik
