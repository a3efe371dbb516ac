// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliArguments.h"

#include "capture/CaptureState.h"
#include "cli/OutputFile.h"
#include "cli/RateArgument.h"
#include "link/MaskTextToByte.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace cli {
namespace {

const QString Overview =
    QStringLiteral("Usage: quelvarin-cli COMMAND [OPTIONS]\n"
                   "\n"
                   "Commands:\n"
                   "  capture --port TEXT [--rate TEXT] [--mask BITS] [--timeout S] -o FILE\n"
                   "                         acquire one capture from the device and write FILE\n"
                   "  convert IN OUT         write the sampling file IN in the format of OUT\n"
                   "  decode FILE -P DECODER[:key=value...] [-P ...] [--format text|csv]\n"
                   "                         run protocol decoders, e.g. -P uart:rx=CH0:baudrate=100000\n"
                   "  measure FILE [--from S] [--to S]\n"
                   "                         timing of every channel over samples S..S (default all)\n"
                   "  ports                  the serial ports present, as the window's prompt lists them\n"
                   "\n"
                   "The extension of an output file picks its format: .dat (sampling file), .vcd, .sr, .csv.\n"
                   "Run 'quelvarin-cli COMMAND --help' for a command's options.\n");

ParsedCommandLine Help(const QString& text)
{
    return {std::nullopt, text, false};
}

ParsedCommandLine Bad(const QString& message, const QString& command = {})
{
    const QString hint = command.isEmpty() ? QStringLiteral("quelvarin-cli --help")
                                           : QStringLiteral("quelvarin-cli %1 --help").arg(command);
    return {std::nullopt, QStringLiteral("quelvarin-cli: %1 (see '%2')\n").arg(message, hint), true};
}

QString UnknownFormat(const QString& path)
{
    return QStringLiteral("no format has the extension of '%1' (.dat, .vcd, .sr, .csv)").arg(path);
}

// Parses a subcommand's own arguments; a message for bad usage, nothing when all is well.
std::optional<QString> ParseOptions(QCommandLineParser& parser, const QStringList& arguments)
{
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    if (!parser.parse(arguments))
        return parser.errorText();
    return std::nullopt;
}

QString UsageOf(QCommandLineParser& parser, const QString& synopsis)
{
    QString text = parser.helpText();
    text.replace(QRegularExpression(QStringLiteral("^Usage: [^\\n]*")),
                 QStringLiteral("Usage: quelvarin-cli ") + synopsis);
    return text;
}

ParsedCommandLine ParseCapture(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Acquires one capture from the device and writes it to FILE."));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port text, e.g. COM6:19200,N,8,1."),
                                  QStringLiteral("text"));
    const QCommandLineOption rate(QStringLiteral("rate"),
                                  QStringLiteral("Time per sample: 1us ... 16ms, or Test (default 1us)."),
                                  QStringLiteral("text"), QStringLiteral("1 µs"));
    const QCommandLineOption mask(QStringLiteral("mask"),
                                  QStringLiteral("Trigger mask, eight 0/1 digits, channel 7 first (default 00000000)."),
                                  QStringLiteral("bits"), QStringLiteral("00000000"));
    const QCommandLineOption timeout(QStringLiteral("timeout"),
                                     QStringLiteral("Give up when the answer is not complete after S seconds."),
                                     QStringLiteral("S"));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("File to write; its extension picks the format."),
                                    QStringLiteral("FILE"));
    parser.addOptions({port, rate, mask, timeout, output});
    const QString synopsis = QStringLiteral("capture [options]");
    if (const auto error = ParseOptions(parser, arguments))
        return Bad(*error, QStringLiteral("capture"));
    if (parser.isSet(QStringLiteral("help")))
        return Help(UsageOf(parser, synopsis));
    if (!parser.positionalArguments().isEmpty())
        return Bad(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()),
                   QStringLiteral("capture"));
    if (!parser.isSet(port) || !parser.isSet(output))
        return Bad(QStringLiteral("capture needs --port and -o"), QStringLiteral("capture"));

    if (!OutputFormatFor(parser.value(output)))
        return Bad(UnknownFormat(parser.value(output)), QStringLiteral("capture"));

    CaptureArguments capture;
    capture.PortText = parser.value(port);
    capture.Output = parser.value(output);
    const auto rateIndex = RateIndexForArgument(parser.value(rate));
    if (!rateIndex)
        return Bad(QStringLiteral("unknown rate '%1'").arg(parser.value(rate)), QStringLiteral("capture"));
    capture.RateIndex = *rateIndex;
    if (!devlink::IsBinaryMaskText(parser.value(mask)))
        return Bad(QStringLiteral("--mask wants eight digits 0 or 1"), QStringLiteral("capture"));
    capture.Mask = devlink::MaskTextToByte(parser.value(mask));
    if (parser.isSet(timeout)) {
        bool ok = false;
        const int seconds = parser.value(timeout).toInt(&ok);
        if (!ok || seconds < 1)
            return Bad(QStringLiteral("--timeout wants a whole number of seconds, at least 1"),
                       QStringLiteral("capture"));
        capture.TimeoutSeconds = seconds;
    }
    return {Command{capture}, {}, false};
}

ParsedCommandLine ParseConvert(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes the sampling file IN in the format of OUT's extension."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("IN"), QStringLiteral("A sampling file (.dat)."));
    parser.addPositionalArgument(QStringLiteral("OUT"), QStringLiteral("The file to write."));
    if (const auto error = ParseOptions(parser, arguments))
        return Bad(*error, QStringLiteral("convert"));
    if (parser.isSet(QStringLiteral("help")))
        return Help(UsageOf(parser, QStringLiteral("convert IN OUT")));
    const QStringList files = parser.positionalArguments();
    if (files.size() != 2)
        return Bad(QStringLiteral("convert needs IN and OUT"), QStringLiteral("convert"));
    if (!OutputFormatFor(files[1]))
        return Bad(UnknownFormat(files[1]), QStringLiteral("convert"));
    return {Command{ConvertArguments{files[0], files[1]}}, {}, false};
}

// A sample number 0..1999, or nothing.
std::optional<int> SampleNumber(const QString& text)
{
    bool ok = false;
    const int sample = text.toInt(&ok);
    if (!ok || sample < 0 || sample >= capture::SampleCount)
        return std::nullopt;
    return sample;
}

ParsedCommandLine ParseMeasure(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Prints edges, periods, pulse widths and duty cycle of every channel, tab-separated."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A sampling file (.dat)."));
    const QCommandLineOption from(QStringLiteral("from"), QStringLiteral("First sample (default 0)."),
                                  QStringLiteral("S"), QStringLiteral("0"));
    const QCommandLineOption to(QStringLiteral("to"), QStringLiteral("Last sample (default 1999)."),
                                QStringLiteral("S"), QString::number(capture::SampleCount - 1));
    parser.addOptions({from, to});
    const QString name = QStringLiteral("measure");
    if (const auto error = ParseOptions(parser, arguments))
        return Bad(*error, name);
    if (parser.isSet(QStringLiteral("help")))
        return Help(UsageOf(parser, QStringLiteral("measure FILE [--from S] [--to S]")));
    if (parser.positionalArguments().size() != 1)
        return Bad(QStringLiteral("measure needs one FILE"), name);
    const auto first = SampleNumber(parser.value(from));
    const auto last = SampleNumber(parser.value(to));
    if (!first || !last)
        return Bad(QStringLiteral("--from and --to want sample numbers 0..%1").arg(capture::SampleCount - 1), name);
    if (*first > *last)
        return Bad(QStringLiteral("--from must not lie after --to"), name);
    return {Command{MeasureArguments{parser.positionalArguments().first(), *first, *last}}, {}, false};
}

ParsedCommandLine ParseDecode(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Runs protocol decoders over a sampling file and prints one annotation a line:\n"
                       "START-END DECODER CLASS: TEXT, samples counted from 0. Each -P is one stack; a comma in it\n"
                       "stacks the next decoder on the one before."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A sampling file (.dat)."));
    const QCommandLineOption decoder(QStringLiteral("P"), QStringLiteral("Decoder with its channels and options."),
                                     QStringLiteral("decoder"));
    const QCommandLineOption format(QStringLiteral("format"), QStringLiteral("text (default) or csv."),
                                    QStringLiteral("style"), QStringLiteral("text"));
    parser.addOptions({decoder, format});
    const QString name = QStringLiteral("decode");
    if (const auto error = ParseOptions(parser, arguments))
        return Bad(*error, name);
    if (parser.isSet(QStringLiteral("help")))
        return Help(
            UsageOf(parser, QStringLiteral("decode FILE -P DECODER[:key=value...] [-P ...] [--format text|csv]")));
    if (parser.positionalArguments().size() != 1)
        return Bad(QStringLiteral("decode needs one FILE"), name);
    if (parser.values(decoder).isEmpty())
        return Bad(QStringLiteral("decode needs at least one -P"), name);
    DecodeArguments decode{parser.positionalArguments().first(), parser.values(decoder), DecodeArguments::Style::Text};
    const QString style = parser.value(format);
    if (style == QLatin1String("csv"))
        decode.Format = DecodeArguments::Style::Csv;
    else if (style != QLatin1String("text"))
        return Bad(QStringLiteral("--format is text or csv, not '%1'").arg(style), name);
    return {Command{decode}, {}, false};
}

ParsedCommandLine ParsePorts(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Lists the serial ports present, one a line: the port text to give --port, its device and\n"
                       "description, and a mark when it cannot be opened."));
    parser.addHelpOption();
    const QString name = QStringLiteral("ports");
    if (const auto error = ParseOptions(parser, arguments))
        return Bad(*error, name);
    if (parser.isSet(QStringLiteral("help")))
        return Help(UsageOf(parser, name));
    if (!parser.positionalArguments().isEmpty())
        return Bad(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()), name);
    return {Command{PortsArguments{}}, {}, false};
}

} // namespace

ParsedCommandLine ParseCommandLine(const QStringList& arguments)
{
    if (arguments.size() < 2)
        return Bad(QStringLiteral("no command given"));
    const QString command = arguments[1];
    if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help"))
        return Help(Overview);
    // A subcommand's parser sees its name where a program's name would stand.
    const QStringList rest = arguments.mid(1);
    if (command == QLatin1String("capture"))
        return ParseCapture(rest);
    if (command == QLatin1String("convert"))
        return ParseConvert(rest);
    if (command == QLatin1String("measure"))
        return ParseMeasure(rest);
    if (command == QLatin1String("decode"))
        return ParseDecode(rest);
    if (command == QLatin1String("ports"))
        return ParsePorts(rest);
    return Bad(QStringLiteral("unknown command '%1'").arg(command));
}

} // namespace cli
