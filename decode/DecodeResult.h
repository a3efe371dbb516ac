// SPDX-License-Identifier: GPL-3.0-or-later
// What a decode gives: the annotations the decoders wrote, the errors they raised, and why a run
// ended early, with the bounds every run is held to.
#pragma once

#include "decode/DecoderStack.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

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

    friend bool operator==(const Annotation&, const Annotation&) = default;
};

struct DecodeError {
    int stack = 0;
    int layer = 0;
    QString decoder;
    QString text; // one line, e.g. "Kanal fehlt: rx"

    friend bool operator==(const DecodeError&, const DecodeError&) = default;
};

// Why a run ended before its decoders did.
enum class Stop : std::uint8_t {
    None,
    TimeBound,
    MemoryBound,
    AnnotationBound,
    ProcessDied, // the decoder process ended without an answer
};

struct DecodeBounds {
    int milliseconds = 10'000;              // for the whole run
    std::int64_t memoryBytes = 512LL << 20; // the decoder process's growth during the run
    std::int64_t annotations = 200'000;     // kept over all stacks
};

struct DecodeResult {
    std::vector<Annotation> annotations; // per stack and layer in the order written, by start
    std::vector<DecodeError> errors;
    bool cancelled = false; // the run stopped early: what it holds is incomplete
    Stop stop = Stop::None;
    int stopStack = 0; // the stack that was running when a bound was hit
};

// The window's line for a stop: "Abgebrochen: …" or the process's end; empty for None.
QString StopLine(Stop stop, const DecodeBounds& bounds);

// The result with its stop as one error line in the row of the stack that hit it.
DecodeResult WithStopLine(DecodeResult result, const DecodeConfig& config, const DecodeBounds& bounds);

} // namespace decode

Q_DECLARE_METATYPE(decode::DecodeResult)
