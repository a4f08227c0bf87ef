// SPDX-License-Identifier: GPL-2.0-or-later
#include "onset_curve.h"

#include <algorithm>

#include <dsp/onsets/DetectionFunction.h>

namespace vistaloom {
namespace {

DFConfig complex_spectral_difference() {
    DFConfig config{};
    config.stepSize = ONSET_STEP;
    config.frameLength = ONSET_WINDOW;
    config.DFType = DF_COMPLEXSD;
    config.dbRise = 3;  // used only by the broadband type
    config.adaptiveWhitening = false;
    config.whiteningRelaxCoeff = -1;
    config.whiteningFloor = -1;
    return config;
}

}  // namespace

OnsetCurve::OnsetCurve()
    : detector_(std::make_unique<DetectionFunction>(complex_spectral_difference())),
      window_(ONSET_WINDOW) {}

OnsetCurve::~OnsetCurve() = default;

void OnsetCurve::add(std::span<const float> samples) {
    pending_.insert(pending_.end(), samples.begin(), samples.end());
    std::size_t start = 0;
    while (pending_.size() - start >= ONSET_WINDOW) {
        std::copy_n(pending_.begin() + static_cast<std::ptrdiff_t>(start), ONSET_WINDOW,
                    window_.begin());
        values_.push_back(detector_->processTimeDomain(window_.data()));
        start += ONSET_STEP;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(start));
}

}  // namespace vistaloom
