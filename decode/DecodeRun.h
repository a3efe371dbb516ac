// SPDX-License-Identifier: GPL-3.0-or-later
// One decoding run over a capture in this process, through the decoder library: what the decoder
// process does for each request, and what tests call directly.
#pragma once

#include "capture/CaptureState.h"
#include "decode/DecodeResult.h"
#include "decode/DecoderStack.h"

#include <atomic>
#include <functional>
#include <mutex>

namespace decode {

// A run's state as it goes, for a watch on another thread: what the stacks wrote so far.
struct RunProgress {
    std::mutex mutex;
    DecodeResult partial; // guarded by mutex
    int runningStack = 0; // guarded by mutex
    std::int64_t annotationBound = DecodeBounds{}.annotations;
    // Called once, from a decoder's thread, when the bound is passed; annotations past it are dropped.
    std::function<void()> boundPassed;
};

// Runs every stack over the samples at the rate of the list index. A stack that fails its check
// (CheckStack) gives an error and no run; the other stacks still run. Checks cancel between
// chunks of samples. The library must be started (StartLibrary).
DecodeResult RunDecoders(const DecodeConfig& config, const capture::SampleArray& samples, int rateIndex,
                         const std::atomic<bool>* cancel = nullptr, RunProgress* progress = nullptr);

} // namespace decode
