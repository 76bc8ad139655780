// The audio output the bell's tone sounds on. It lives in a module of its own
// (libtarvik_tone.so, linked to the audio libraries) that BellTone loads at the first bell,
// so that a program that never rings never loads them.
#pragma once

namespace tarvik {

class ToneOutput {
  public:
    virtual ~ToneOutput() = default;
    // A sine tone of `hz` for `ms` milliseconds on the default audio output; returns at
    // once, true when the tone started. Nothing happens where there is no output.
    virtual bool play(int hz, int ms) = 0;
};

// The module's one entry point, looked up by this name: a new output, the caller's to
// delete.
using MakeToneOutput = ToneOutput* (*)();
inline constexpr const char* kMakeToneOutputSymbol = "tarvikMakeToneOutput";
inline constexpr const char* kToneModuleName = "libtarvik_tone.so";

}  // namespace tarvik
