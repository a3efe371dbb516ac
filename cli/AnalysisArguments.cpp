// SPDX-License-Identifier: GPL-3.0-or-later
// The command lines of the subcommands that read captures and print results.
#include "capture/CaptureState.h"
#include "cli/ArgumentParsing.h"

namespace cli {
namespace {

// A sample number 0..1999, or nothing.
std::optional<int> SampleNumber(const QString& text)
{
    // On text that is no number toInt returns 0, which would pass as the first sample; only ok
    // tells the two apart.
    bool ok = false;
    const int sample = text.toInt(&ok);
    if (!ok || sample < 0 || sample >= capture::SampleCount)
        return std::nullopt;
    return sample;
}

} // namespace

// Faults come back as the first one found, in a fixed order: option syntax, missing FILE, sample
// numbers, their order, style. The values are read from the parser only after ParseOptions has
// succeeded.
ParsedCommandLine ParseMeasure(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Prints edges, periods, pulse widths and duty cycle of every channel: as the window's table\n"
                       "(tab-separated), or with --format csv or json in seconds and hertz, null for no value."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("FILE..."), QStringLiteral("Capture files."));
    const QCommandLineOption from(QStringLiteral("from"), QStringLiteral("First sample (default 0)."),
                                  QStringLiteral("S"), QStringLiteral("0"));
    // The default is a text like any typed value and goes through SampleNumber as well, so it
    // follows SampleCount without a special case further down.
    const QCommandLineOption to(QStringLiteral("to"), QStringLiteral("Last sample (default 1999)."),
                                QStringLiteral("S"), QString::number(capture::SampleCount - 1));
    const QString name = QStringLiteral("measure");
    // The parser keeps copies of the options, and the style option is later found by its name, so
    // a temporary is enough for it. from and to stay as variables because they serve as keys for
    // their values.
    if (const auto error = ParseOptions(parser, {from, to, StyleOption()}, arguments))
        return Bad(*error, name);
    // Help comes before the checks of the operands: 'measure --help' has no FILE and would
    // otherwise be answered as bad usage.
    if (parser.isSet(QStringLiteral("help")))
        return Help(UsageOf(parser, QStringLiteral("measure FILE... [--from S] [--to S] [--format STYLE]")));
    if (parser.positionalArguments().isEmpty())
        return Bad(QStringLiteral("measure needs a FILE"), name);
    const auto first = SampleNumber(parser.value(from));
    const auto last = SampleNumber(parser.value(to));
    if (!first || !last)
        return Bad(QStringLiteral("--from and --to want sample numbers 0..%1").arg(capture::SampleCount - 1), name);
    // Equal numbers pass: --from 5 --to 5 measures the range of the single sample 5, as both ends
    // are inclusive.
    if (*first > *last)
        return Bad(QStringLiteral("--from must not lie after --to"), name);
    const auto style = StyleOf(parser);
    if (!style)
        return Bad(BadStyle(parser), name);
    // A good result carries the command, no text, and false for the flag that Bad sets to true.
    return {Command{MeasureArguments{parser.positionalArguments(), *first, *last, *style}}, {}, false};
}

// Checks only the shape of the command line. The texts given with -P and -A are passed on as
// typed, in the order given; whether a decoder or class of that name exists is not decided here.
ParsedCommandLine ParseDecode(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Runs protocol decoders over capture files and prints one annotation a line:\n"
                       "START-END DECODER CLASS: TEXT, samples counted from 0, behind 'FILE: ' when there are\n"
                       "several files. Each -P is one stack; a comma in it stacks the next decoder on the one\n"
                       "before. A decoder used twice is named uart-1, uart-2. With -A only the decoders named\n"
                       "there are printed, with the classes (or rows) given, all when none are."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("FILE..."), QStringLiteral("Capture files."));
    // This option has no default on purpose of the check below: values() would return a default
    // when no -P is given, and the list would then never be empty.
    const QCommandLineOption decoder(QStringLiteral("P"), QStringLiteral("Decoder with its channels and options."),
                                     QStringLiteral("decoder"));
    const QCommandLineOption annotations(QStringLiteral("A"),
                                         QStringLiteral("DECODER=CLASS[:CLASS...], several split by commas."),
                                         QStringLiteral("classes"));
    const QString name = QStringLiteral("decode");
    // P and A are exempt from the rule against repeated options, since each -P adds a stack and
    // each -A adds to the choice. The exemption goes by an option's first name, so these texts
    // must match the ones above. --format may still be given only once.
    if (const auto error = ParseOptions(parser, {decoder, annotations, StyleOption()}, arguments,
                                        {QStringLiteral("P"), QStringLiteral("A")}))
        return Bad(*error, name);
    if (parser.isSet(QStringLiteral("help")))
        return Help(UsageOf(
            parser, QStringLiteral("decode FILE... -P DECODER[:key=value...] [-P ...] [-A ...] [--format STYLE]")));
    if (parser.positionalArguments().isEmpty())
        return Bad(QStringLiteral("decode needs a FILE"), name);
    if (parser.values(decoder).isEmpty())
        return Bad(QStringLiteral("decode needs at least one -P"), name);
    const auto style = StyleOf(parser);
    if (!style)
        return Bad(BadStyle(parser), name);
    return {Command{DecodeArguments{parser.positionalArguments(), parser.values(decoder), parser.values(annotations),
                                    *style}},
            {},
            false};
}

// Takes no --format, unlike the other subcommands here, so giving one is reported as an unknown
// option.
ParsedCommandLine ParseDecoders(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Lists the installed decoders (id, name, description), or shows one decoder's channels,\n"
                       "options with their defaults and allowed values, and annotation classes and rows."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("DECODER"), QStringLiteral("A decoder's id, e.g. uart."));
    const QString name = QStringLiteral("decoders");
    if (const auto error = ParseOptions(parser, {}, arguments))
        return Bad(*error, name);
    if (parser.isSet(QStringLiteral("help")))
        return Help(UsageOf(parser, QStringLiteral("decoders [DECODER]")));
    if (parser.positionalArguments().size() > 1)
        return Bad(QStringLiteral("decoders takes one DECODER at most"), name);
    // value(0) yields an empty text when no DECODER was given, where first() or an index would
    // need an element to be there. The empty text thus stands for listing all decoders.
    return {Command{DecodersArguments{parser.positionalArguments().value(0)}}, {}, false};
}

// The captures are told apart by position alone: the first operand becomes A and the second B.
ParsedCommandLine ParseCompare(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Prints, per channel, the sample ranges where captures A and B differ. Exit 0 when they\n"
                       "are equal in the channels chosen, 1 when they differ, 2 on bad usage or an unreadable file."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("A"), QStringLiteral("A capture file."));
    parser.addPositionalArgument(QStringLiteral("B"), QStringLiteral("Another capture file."));
    // The default goes through ChannelsFromText like a typed list and sets all eight bits, 0xFF.
    const QCommandLineOption channels(QStringLiteral("channels"),
                                      QStringLiteral("Channels to compare, e.g. 0,2-5 (default 0-7)."),
                                      QStringLiteral("list"), QStringLiteral("0-7"));
    const QString name = QStringLiteral("compare");
    if (const auto error = ParseOptions(parser, {channels, StyleOption()}, arguments))
        return Bad(*error, name);
    if (parser.isSet(QStringLiteral("help")))
        return Help(UsageOf(parser, QStringLiteral("compare A B [--channels LIST] [--format STYLE]")));
    const QStringList files = parser.positionalArguments();
    // Exactly two are required, which is also what makes files[0] and files[1] valid below.
    if (files.size() != 2)
        return Bad(QStringLiteral("compare needs A and B"), name);
    // One bit per channel: 0,2-5 gives 1 + 4 + 8 + 16 + 32 = 61, or 0x3D. An empty list is refused
    // and not taken as no channels, so at least one bit is set from here on.
    const auto chosen = ChannelsFromText(parser.value(channels));
    if (!chosen)
        return Bad(QStringLiteral("--channels wants channels 0..7 such as 0,2-5, not '%1'").arg(parser.value(channels)),
                   name);
    const auto style = StyleOf(parser);
    if (!style)
        return Bad(BadStyle(parser), name);
    return {Command{CompareArguments{files[0], files[1], *chosen, *style}}, {}, false};
}

// The only setting is the output style; the command carries nothing else.
ParsedCommandLine ParsePorts(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Lists the serial ports present, one a line: the port text to give --port, its device and\n"
                       "description, and a mark when it cannot be opened."));
    parser.addHelpOption();
    const QString name = QStringLiteral("ports");
    if (const auto error = ParseOptions(parser, {StyleOption()}, arguments))
        return Bad(*error, name);
    if (parser.isSet(QStringLiteral("help")))
        return Help(UsageOf(parser, QStringLiteral("ports [--format STYLE]")));
    // Without this check a stray word, such as a port text typed here by mistake, would be dropped
    // without notice. Only the first one is quoted in the message.
    if (!parser.positionalArguments().isEmpty())
        return Bad(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()), name);
    const auto style = StyleOf(parser);
    if (!style)
        return Bad(BadStyle(parser), name);
    return {Command{PortsArguments{*style}}, {}, false};
}

} // namespace cli
