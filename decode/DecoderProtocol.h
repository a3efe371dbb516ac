// SPDX-License-Identifier: GPL-3.0-or-later
// The messages between a program and its decoder process (quelvarin-decoder), over the process's
// standard input and output.
//
// A message is a 32-bit big-endian byte count, then that many bytes: a QDataStream (Qt 6.4 format,
// big-endian) that begins with a quint8 kind.
//   1 Ready, process to program, once and first: bool started, QString why not, the catalog
//     (quint32 count, each decoder's fields in DecoderCatalog.h's order).
//   2 Decode, program to process: quint64 request, qint32 rate index, the 2000 samples as a
//     QByteArray, the stacks (quint32 count, each a quint32 count of layers: id, channels as quint32
//     count of QString/qint32 pairs, options as quint32 count of QString/QVariant pairs), the bounds
//     (qint32 milliseconds, qint64 memory bytes, qint64 annotations).
//     A Decode that arrives during a run cancels that run: only the newest request is answered.
//   3 Result, process to program: quint64 request, quint8 stop, qint32 stop stack, the annotations
//     (quint32 count, each start, end, stack, layer, decoder, row, class, texts), the errors
//     (quint32 count, each stack, layer, decoder, text), bool retiring: the process ends after it.
// Closing the process's input ends it once it has written what it owes. A run past a bound is
// answered with what it had and the stop, and the process ends.
#pragma once

#include "capture/CaptureState.h"
#include "decode/DecodeResult.h"
#include "decode/DecoderCatalog.h"
#include "decode/DecoderStack.h"

#include <QByteArray>

#include <optional>
#include <variant>

namespace decode {

struct ReadyMessage {
    std::optional<QString> failure; // why the library did not start
    std::vector<DecoderInfo> catalog;
};

struct DecodeRequest {
    quint64 number = 0;
    int rateIndex = 0;
    capture::SampleArray samples{};
    DecodeConfig config;
    DecodeBounds bounds;
};

struct ResultMessage {
    quint64 request = 0;
    DecodeResult result;
    bool retiring = false;
};

using Message = std::variant<ReadyMessage, DecodeRequest, ResultMessage>;

// A whole message with its byte count in front.
QByteArray EncodeMessage(const Message& message);

// Takes bytes as they come and gives back whole messages.
class MessageReader {
public:
    void Append(const QByteArray& bytes) { Buffer.append(bytes); }
    void Append(const char* bytes, qsizetype size) { Buffer.append(bytes, size); }
    // The next whole message; nothing while it is not all there. Broken is set by a message that
    // does not read, or that says it is larger than any message can be.
    std::optional<Message> Next();
    bool Broken() const { return Failed; }

private:
    QByteArray Buffer;
    bool Failed = false;
};

} // namespace decode
