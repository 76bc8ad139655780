/*
 * Computes a whole tone as raw samples and lets a QAudioSink pull them from memory. play asks the
 * default device for its format, has toneSamples fill samples_, and starts a new sink reading
 * through buffer_. All three are members because the sound goes on after play has returned, and a
 * later play cuts off a tone still sounding.
 */
#include "ui/platform/AudioTone.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

namespace tarvik {

namespace {

constexpr double kLoudness = 0.3;  // of full scale
constexpr int kFadeMs = 5;

// One sample value in -1..1 written in the format's own sample type.
void putSample(char* out, QAudioFormat::SampleFormat type, double v) {
    switch (type) {
        case QAudioFormat::UInt8: {
            // Unsigned samples have their zero at 128, so -1..1 maps to 1..255; a v of 0.3 gives
            // 166.
            const auto s = static_cast<std::uint8_t>(std::lround(128.0 + 127.0 * v));
            std::memcpy(out, &s, sizeof s);
            break;
        }
        case QAudioFormat::Int16: {
            const auto s = static_cast<std::int16_t>(std::lround(32767.0 * v));
            std::memcpy(out, &s, sizeof s);
            break;
        }
        case QAudioFormat::Int32: {
            const auto s = static_cast<std::int32_t>(std::lround(2147483647.0 * v));
            std::memcpy(out, &s, sizeof s);
            break;
        }
        case QAudioFormat::Float: {
            const auto s = static_cast<float>(v);
            std::memcpy(out, &s, sizeof s);
            break;
        }
        default:
            break;
    }
}

}  // namespace

QByteArray toneSamples(const QAudioFormat& format, int hz, int ms) {
    const QAudioFormat::SampleFormat type = format.sampleFormat();
    const int rate = format.sampleRate();
    const int channels = format.channelCount();
    const int bytes = format.bytesPerSample();
    if (type == QAudioFormat::Unknown || rate <= 0 || channels <= 0 || bytes <= 0) return {};
    // Widened before the multiplication, since 48000 Hz times 60000 ms exceeds an int. 250 ms at
    // 48000 Hz make 12000 frames.
    const int frames = static_cast<int>(static_cast<std::int64_t>(rate) * ms / 1000);
    // 240 frames at 48000 Hz. Below 200 Hz the division gives 0, and max keeps it usable as a
    // divisor.
    const int fade = std::max(1, rate * kFadeMs / 1000);
    QByteArray data(static_cast<qsizetype>(frames) * channels * bytes, '\0');
    char* out = data.data();
    for (int i = 0; i < frames; ++i) {
        // The lowest of full level, the rising slope and the falling slope. With 12000 frames and
        // a fade of 240, frame 120 gets 0.5 and frame 11999 gets 0; a tone shorter than both fades
        // stays below full level.
        const double edge = std::min({1.0, double(i) / fade, double(frames - 1 - i) / fade});
        const double v =
            kLoudness * edge * std::sin(2.0 * std::numbers::pi * hz * i / double(rate));
        for (int c = 0; c < channels; ++c, out += bytes) putSample(out, type, v);
    }
    return data;
}

AudioTone::AudioTone() = default;

AudioTone::~AudioTone() {
    // Members are destroyed in reverse order, buffer_ and samples_ before sink_, so the sink has
    // to stop reading here.
    if (sink_ != nullptr) sink_->stop();
}

bool AudioTone::play(int hz, int ms) {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return false;
    if (sink_ != nullptr) sink_->stop();
    // QBuffer accepts new data only while closed, and the sink is stopped first because it reads
    // from this buffer.
    buffer_.close();
    // The device's own format, so that nothing has to be converted on the way.
    const QAudioFormat format = device.preferredFormat();
    samples_ = toneSamples(format, hz, ms);
    // Empty for an unusable format, and also when ms is too short for a single frame.
    if (samples_.isEmpty()) return false;
    buffer_.setData(samples_);
    if (!buffer_.open(QIODevice::ReadOnly)) return false;
    sink_ = std::make_unique<QAudioSink>(device, format);
    sink_->start(&buffer_);
    // A sound server that cannot be reached shows here, as a sink that did not start.
    return sink_->error() == QAudio::NoError && sink_->state() != QAudio::StoppedState;
}

}  // namespace tarvik
