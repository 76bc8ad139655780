// The bell's tone of the system the program runs on: through the audio output with Qt
// Multimedia (BellTone), or by the system's own Beep on Windows (BeepTone). Both are made
// from a clock and rung with ring().
#pragma once

#ifdef _WIN32
#include "ui/platform/BeepTone.h"
#else
#include "ui/platform/BellTone.h"
#endif

namespace tarvik {

#ifdef _WIN32
using Tone = BeepTone;
#else
using Tone = BellTone;
#endif

}  // namespace tarvik
