#include "ui/platform/BellTone.h"

#include "ui/platform/ModulePath.h"

namespace tarvik {

BellTone::BellTone(const Clock& clock) : BellTone(clock, defaultModulePath()) {}

BellTone::BellTone(const Clock& clock, QString modulePath)
    : clock_(clock), modulePath_(std::move(modulePath)) {}

BellTone::~BellTone() {
    // The output's code is in the module, which stays loaded until the process ends.
    output_.reset();
}

QString BellTone::defaultModulePath() {
    return modulePath(kToneModuleName);
}

bool BellTone::ring() {
    if (ringing_ && clock_.ticksSince(ringStart_) < static_cast<std::uint32_t>(kDurationMs)) {
        return sounding_;
    }
    ringing_ = true;
    ringStart_ = clock_.ticks();
    ++tonesAsked_;
    sounding_ = play();
    return sounding_;
}

bool BellTone::play() {
    if (!triedModule_) {
        // Once: a module that is missing or does not load leaves the bell without a tone.
        triedModule_ = true;
        if (!modulePath_.isEmpty()) {
            module_.setFileName(modulePath_);
            const auto make =
                reinterpret_cast<MakeToneOutput>(module_.resolve(kMakeToneOutputSymbol));
            if (make != nullptr) output_.reset(make());
        }
    }
    return output_ != nullptr && output_->play(kFrequencyHz, kDurationMs);
}

}  // namespace tarvik
