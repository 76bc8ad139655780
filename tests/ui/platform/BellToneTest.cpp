// The bell's tone: the samples it plays, and bells that come while it sounds.
#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QAudioFormat>
#include <QMediaDevices>
#include <cmath>
#include <cstring>
#include <string>

#include "core/Clock.h"
#include "support/Mappings.h"
#include "ui/platform/AudioTone.h"
#include "ui/platform/BellTone.h"

namespace tarvik {
namespace {

using testing::isMapped;

TEST(BellTone, SamplesAreAQuarterSecondOf440HertzInTheDevicesFormat) {
    struct Case {
        const char* name;
        QAudioFormat::SampleFormat type;
        int rate, channels;
    };
    const Case cases[] = {
        {"16-bit mono", QAudioFormat::Int16, 48000, 1},
        {"float stereo", QAudioFormat::Float, 44100, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QAudioFormat format;
        format.setSampleFormat(c.type);
        format.setSampleRate(c.rate);
        format.setChannelCount(c.channels);
        const QByteArray data = toneSamples(format, 440, 250);
        const int frames = c.rate / 4;
        ASSERT_EQ(data.size(), qsizetype{frames} * c.channels * format.bytesPerSample());
        // The first channel, as numbers in -1..1.
        int crossings = 0;
        double peak = 0, last = 0;
        for (int i = 0; i < frames; ++i) {
            const char* at = data.constData() + qsizetype{i} * format.bytesPerFrame();
            double v = 0;
            if (c.type == QAudioFormat::Int16) {
                std::int16_t s;
                std::memcpy(&s, at, sizeof s);
                v = s / 32767.0;
            } else {
                float f;
                std::memcpy(&f, at, sizeof f);
                v = f;
            }
            if ((last < 0) != (v < 0) && i > 0) ++crossings;
            peak = std::max(peak, std::abs(v));
            last = v;
        }
        // 110 periods in a quarter of a second, two crossings each; no clipping.
        EXPECT_NEAR(crossings, 220, 2);
        EXPECT_GT(peak, 0.1);
        EXPECT_LT(peak, 1.0);
    }
    EXPECT_TRUE(toneSamples(QAudioFormat(), 440, 250).isEmpty());
}

TEST(BellTone, TheAudioOutputIsOpenedAtTheFirstBellOnly) {
    FakeClock clock(5000);
    {
        BellTone tone(clock, QStringLiteral(TONE_MODULE));
        EXPECT_FALSE(isMapped("libtarvik_tone")) << "nothing of the tone before a bell";
        EXPECT_FALSE(tone.outputOpen());
        tone.ring();
        EXPECT_TRUE(isMapped("libtarvik_tone"));
        EXPECT_TRUE(tone.outputOpen());
        EXPECT_EQ(tone.tonesAsked(), 1);
    }
    // Without its module the bell is silent and says nothing, bell after bell.
    BellTone missing(clock, QStringLiteral("/nonexistent/libtarvik_tone.so"));
    for (int i = 0; i < 3; ++i) {
        clock.advance(BellTone::kDurationMs);
        missing.ring();
    }
    EXPECT_FALSE(missing.outputOpen());
    EXPECT_EQ(missing.tonesAsked(), 3);
}

TEST(BellTone, BellsWhileItSoundsAreDroppedNotQueued) {
    FakeClock clock(5000);
    BellTone tone(clock, QString());
    for (int i = 0; i < 10000; ++i) tone.ring();
    EXPECT_EQ(tone.tonesAsked(), 1);
    clock.advance(249);
    tone.ring();
    EXPECT_EQ(tone.tonesAsked(), 1);
    clock.advance(1);
    tone.ring();
    tone.ring();
    EXPECT_EQ(tone.tonesAsked(), 2);
}

TEST(BellTone, SaysWhetherTheToneCouldSound) {
    FakeClock clock(5000);
    BellTone tone(clock, QStringLiteral(TONE_MODULE));
    const bool sounds = tone.ring();
    // Without an audio output nothing can sound; with one, whether the tone started.
    if (QMediaDevices::defaultAudioOutput().isNull()) {
        EXPECT_FALSE(sounds);
    }
    // A bell dropped while the tone sounds says what the tone did.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tone.ring(), sounds);
    clock.advance(250);
    EXPECT_EQ(tone.ring(), sounds);
    EXPECT_EQ(tone.tonesAsked(), 2);
}

}  // namespace
}  // namespace tarvik
