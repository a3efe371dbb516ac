// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of quelvarin-cli: a subcommand and its options, read without touching a file
// or a port, so that bad usage is told apart from a failure before anything happens.
#pragma once

#include "cli/ArgumentTexts.h"
#include "interchange/StoreFormat.h"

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
    std::optional<int> WaitForPortSeconds; // how long the port may take to become usable
    QString Output;                        // a file, "-" for standard output, or with Repeat a name with one %d
    interchange::StoreFormat Format = interchange::StoreFormat::SamplingFile;
    int Repeat = 1;
    bool Numbered = false; // Output holds a number field for each capture's number, from 1
    bool Partial = false;  // an incomplete answer is written too
};

struct ConvertArguments {
    QString Input;
    QString Output;
    interchange::StoreFormat Format = interchange::StoreFormat::SamplingFile;
};

struct MeasureArguments {
    QStringList Inputs;
    int From = 0; // samples, inclusive
    int To = 0;
    OutputStyle Format = OutputStyle::Text;
};

struct DecodeArguments {
    QStringList Inputs;
    QStringList Decoders;    // the -P arguments, one stack each
    QStringList Annotations; // the -A arguments
    OutputStyle Format = OutputStyle::Text;
};

struct PortsArguments {
    OutputStyle Format = OutputStyle::Text;
};

struct DecodersArguments {
    QString Decoder; // empty: list them all
};

struct CompareArguments {
    QString First;
    QString Second;
    std::uint8_t Channels = 0xFF;
    OutputStyle Format = OutputStyle::Text;
};

using Command = std::variant<CaptureArguments, ConvertArguments, MeasureArguments, DecodeArguments, PortsArguments,
                             DecodersArguments, CompareArguments>;

struct ParsedCommandLine {
    std::optional<Command> Run; // set: the command to carry out
    QString Usage;              // set when Run is not: the text to print
    bool BadUsage = false;      // Usage is an error (stderr, exit 2) rather than asked-for help
};

// arguments as QCoreApplication::arguments() gives them, the program's name first.
ParsedCommandLine ParseCommandLine(const QStringList& arguments);

} // namespace cli
