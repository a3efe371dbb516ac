// SPDX-License-Identifier: GPL-3.0-or-later
// The lines decoding reports, each written once in the window's German and in the command line's
// English: the window shows them as made, quelvarin-cli turns them into English.
#pragma once

#include <QString>
#include <QStringList>

namespace decode {

enum class Said {
    MissingChannel,    // %1: a channel id, or several joined by OneOfJoin()
    UnknownOption,     // %1: option id
    InvalidValue,      // %1: option id, %2: the value given
    NotPositive,       // %1: option id
    WordSizeRange,     // %1: option id, %2: the largest word size
    DecoderMissing,    // %1: decoder id
    NeedsDecoderBelow, //
    DoesNotStack,      // %1: the decoder below
    DecoderError,      // %1: the decoder's own message
    DecoderErrorBare,  //
    Unavailable,       // %1: why the decoder process did not start
    ProcessNotStarting,
    ProcessEndedAtStart,
    ProcessAnsweredWrongly,
    ProgramMissing,     // %1: the decoder program's path
    ProgramNotStarting, // %1: the decoder program's path
    NoConnection,
    NoneInstalled,
    Count // not a line: how many there are
};

// The line in German, with the arguments in the places the list above names.
QString Say(Said what, const QStringList& arguments = {});
// Between the ids of channels of which one is needed.
QString OneOfJoin();
// The English of a line Say made (arguments kept as they are); any other text unchanged.
QString InEnglish(const QString& line);

} // namespace decode
