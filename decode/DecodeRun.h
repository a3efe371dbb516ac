// SPDX-License-Identifier: GPL-3.0-or-later
// One decoding run over a capture: the annotations the decoders wrote and the errors they raised.
#pragma once

#include "capture/CaptureState.h"
#include "decode/DecoderStack.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <vector>

namespace decode {

struct Annotation {
    std::int64_t start = 0; // capture sample numbers
    std::int64_t end = 0;
    int stack = 0; // index into the configuration
    int layer = 0; // index into the stack's layers
    QString decoder;
    int row = 0;
    int annotationClass = 0;
    QStringList texts; // longest first
};

struct DecodeError {
    int stack = 0;
    int layer = 0;
    QString decoder;
    QString text; // one line, e.g. "Kanal fehlt: rx"
};

struct DecodeResult {
    std::vector<Annotation> annotations; // per stack and layer in the order written, by start
    std::vector<DecodeError> errors;
    bool cancelled = false; // the run stopped early: what it holds is incomplete
};

// Runs every stack over the samples at the rate of the list index. A stack with an unknown
// decoder, a missing required channel or an option of the wrong type gives an error and no run;
// the other stacks still run. Checks cancel between chunks of samples.
DecodeResult RunDecoders(const DecodeConfig& config, const capture::SampleArray& samples, int rateIndex,
                         const std::atomic<bool>* cancel = nullptr);

} // namespace decode

Q_DECLARE_METATYPE(decode::DecodeResult)
