// The tone module's entry point: BellTone finds it by name once the module is loaded.
#include <QtGlobal>

#include "ui/platform/AudioTone.h"

extern "C" Q_DECL_EXPORT tarvik::ToneOutput* tarvikMakeToneOutput() {
    return new tarvik::AudioTone;
}
