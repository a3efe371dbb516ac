// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of quelvarin-cli: a subcommand and its options, read without touching a file
// or a port, so that bad usage is told apart from a failure before anything happens.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <variant>

namespace cli {

struct CaptureArguments {
    QString PortText;
    int RateIndex = 0;
    std::uint8_t Mask = 0;
    std::optional<int> TimeoutSeconds;
    QString Output;
};

struct ConvertArguments {
    QString Input;
    QString Output;
};

struct MeasureArguments {
    QString Input;
    int From = 0; // samples, inclusive
    int To = 0;
};

struct DecodeArguments {
    enum class Style { Text, Csv };
    QString Input;
    QStringList Decoders; // the -P arguments, one stack each
    Style Format = Style::Text;
};

struct PortsArguments {};

using Command = std::variant<CaptureArguments, ConvertArguments, MeasureArguments, DecodeArguments, PortsArguments>;

struct ParsedCommandLine {
    std::optional<Command> Run; // set: the command to carry out
    QString Usage;              // set when Run is not: the text to print
    bool BadUsage = false;      // Usage is an error (stderr, exit 2) rather than asked-for help
};

// arguments as QCoreApplication::arguments() gives them, the program's name first.
ParsedCommandLine ParseCommandLine(const QStringList& arguments);

} // namespace cli
