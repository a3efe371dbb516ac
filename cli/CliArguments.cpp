// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliArguments.h"

#include "cli/ArgumentParsing.h"
#include "cli/OutputFile.h"
#include "cli/RateArgument.h"
#include "link/MaskTextToByte.h"
#include "platform/Version.h"

namespace cli {
namespace {

// Turns the argument list into a ParsedCommandLine that holds either a command to run or a text to
// print. ParseCommandLine looks at the word after the program's name and hands the rest to that
// subcommand's parser; those for capture and convert are here. Both let ParseOptions read the
// options first, then answer --help, then check the values one by one and return Bad at the first
// that does not fit, so a filled argument struct leaves only when the checks have passed. The
// output format is settled here too, from --type or the file name, so the commands get a ready
// StoreFormat.
const QString Overview =
    QStringLiteral("Usage: quelvarin-cli COMMAND [OPTIONS]\n"
                   "\n"
                   "Commands:\n"
                   "  capture --port TEXT [--rate TEXT] [--mask BITS] [--timeout S] [--repeat N] [--partial]\n"
                   "          [--wait-for-port S] -o FILE\n"
                   "                         acquire captures from the device and write them\n"
                   "  convert IN OUT         write the capture IN in the format of OUT\n"
                   "  decode FILE... -P DECODER[:key=value...] [-P ...] [-A DECODER=CLASS[:CLASS...]]\n"
                   "                         run protocol decoders, e.g. -P uart:rx=CH0:baudrate=100000\n"
                   "  decoders [DECODER]     the installed decoders, or one decoder's channels, options and classes\n"
                   "  measure FILE... [--from S] [--to S]\n"
                   "                         timing of every channel over samples S..S (default all)\n"
                   "  compare A B [--channels LIST]\n"
                   "                         the sample ranges where two captures differ, per channel\n"
                   "  ports                  the serial ports present, as the window's prompt lists them\n"
                   "\n"
                   "decode, measure, compare and ports take --format text|csv|json.\n"
                   "The extension of an output file picks its format: .dat (sampling file), .vcd, .sr, .csv;\n"
                   "-o - writes to standard output. Exit codes: 0 done, 1 failed (compare: the captures\n"
                   "differ), 2 bad usage, 130 and 143 ended by SIGINT and SIGTERM.\n"
                   "Run 'quelvarin-cli COMMAND --help' for a command's options.\n");

// The extensions are written out by hand, so a new format has to be added here as well as in the
// usage text, TypeOption and BadFormat.
QString UnknownFormat(const QString& path)
{
    return QStringLiteral("no format has the extension of '%1' (.dat, .vcd, .sr, .csv)").arg(path);
}

// Capture and convert both register this option, but they look it up by the name "type" and not by
// the object, so the name must stay the same here, in FormatOfOutput and in BadFormat.
QCommandLineOption TypeOption()
{
    return {QStringLiteral("type"),
            QStringLiteral("Output format dat, vcd, sr or csv, in place of the output's extension (for -o -)."),
            QStringLiteral("name")};
}

// The output's format: --type if given, else its extension; standard output without --type gets
// the sampling file.
std::optional<interchange::StoreFormat> FormatOfOutput(const QCommandLineParser& parser, const QString& output)
{
    // --type also overrides the extension of a named file: 'a.vcd' with --type csv is written as
    // CSV. An empty result makes the callers report BadFormat's text.
    if (parser.isSet(QStringLiteral("type")))
        return StoreFormatNamed(parser.value(QStringLiteral("type")));
    // Tested before the extension, because "-" has none to go by.
    if (output == u"-")
        return interchange::StoreFormat::SamplingFile;
    return OutputFormatFor(output);
}

// For use after FormatOfOutput gave nothing. It tests --type first as that function does, so the
// message names the input that was at fault: the option's value if given, else the path.
QString BadFormat(const QCommandLineParser& parser, const QString& output)
{
    if (parser.isSet(QStringLiteral("type")))
        return QStringLiteral("--type is dat, vcd, sr or csv, not '%1'").arg(parser.value(QStringLiteral("type")));
    return UnknownFormat(output);
}

// Reads capture's options into a CaptureArguments. The defaults of rate, mask and repeat are given
// to the parser as text, so they pass the same conversion and checks as typed values. --timeout
// and --wait-for-port have no default and stay empty optionals unless set, which the capture takes
// as no limit and no waiting.
ParsedCommandLine ParseCapture(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Acquires captures from the device and writes each to a file as it completes. With\n"
                       "--repeat N the N captures run in a row over one open link, and FILE holds one number\n"
                       "field, e.g. 'cap-%03d.dat' for cap-001.dat ... A failure ends the series with exit 1;\n"
                       "the files written stay."));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port text, e.g. COM6:19200,N,8,1."),
                                  QStringLiteral("text"));
    // The default is spelled with the micro sign, where the help text says 1us.
    // RateIndexForArgument has to accept this spelling, or a capture without --rate would end as
    // an unknown rate.
    const QCommandLineOption rate(QStringLiteral("rate"),
                                  QStringLiteral("Time per sample: 1us ... 16ms, or Test (default 1us)."),
                                  QStringLiteral("text"), QStringLiteral("1 µs"));
    const QCommandLineOption mask(QStringLiteral("mask"),
                                  QStringLiteral("Trigger mask, eight 0/1 digits, channel 7 first (default 00000000)."),
                                  QStringLiteral("bits"), QStringLiteral("00000000"));
    const QCommandLineOption timeout(QStringLiteral("timeout"),
                                     QStringLiteral("Give up when an answer is not complete after S seconds."),
                                     QStringLiteral("S"));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("File to write, - for standard output; its extension picks the "
                                                   "format."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption repeat(QStringLiteral("repeat"), QStringLiteral("Make N captures in a row (default 1)."),
                                    QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption partial(QStringLiteral("partial"),
                                     QStringLiteral("Write an incomplete answer too (missing bytes read 255); it "
                                                    "still fails."));
    const QCommandLineOption waitForPort(
        QStringLiteral("wait-for-port"),
        QStringLiteral("Wait up to S seconds for the port to become usable before the first request."),
        QStringLiteral("S"));
    const QString name = QStringLiteral("capture");
    // An option declared above but left out of this list would be unknown to the parser, and the
    // isSet and value calls below would not find it.
    if (const auto error = ParseOptions(
            parser, {port, rate, mask, timeout, output, repeat, partial, waitForPort, TypeOption()}, arguments))
        return Bad(*error, name);
    // Answered before the checks for required options, so 'capture --help' works without --port
    // and -o.
    if (parser.isSet(QStringLiteral("help")))
        return Help(UsageOf(parser, QStringLiteral("capture [options]")));
    // The output is named by -o alone, so a bare word is an error: 'capture --port COM6 out.dat'
    // reports 'out.dat' as unexpected.
    if (!parser.positionalArguments().isEmpty())
        return Bad(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()), name);
    if (!parser.isSet(port))
        return Bad(QStringLiteral("capture needs --port"), name);
    if (!parser.isSet(output))
        return Bad(QStringLiteral("capture needs -o FILE"), name);

    CaptureArguments capture;
    capture.PortText = parser.value(port);
    capture.Output = parser.value(output);
    capture.Partial = parser.isSet(partial);
    const auto format = FormatOfOutput(parser, capture.Output);
    if (!format)
        return Bad(BadFormat(parser, capture.Output), name);
    capture.Format = *format;
    const auto rateIndex = RateIndexForArgument(parser.value(rate));
    if (!rateIndex)
        return Bad(QStringLiteral("unknown rate '%1'").arg(parser.value(rate)), name);
    capture.RateIndex = *rateIndex;
    // The text is checked before it is converted, so MaskTextToByte only gets text that passed.
    if (!devlink::IsBinaryMaskText(parser.value(mask)))
        return Bad(QStringLiteral("--mask wants eight digits 0 or 1"), name);
    capture.Mask = devlink::MaskTextToByte(parser.value(mask));
    // toInt clears ok for text that is not a whole number fitting an int, so '2.5' fails on ok and
    // '0' on the range. The upper limit is one day; CaptureSeries multiplies the value by 1000 for
    // its timer, and 86400000 ms still fits an int.
    if (parser.isSet(timeout)) {
        bool ok = false;
        const int seconds = parser.value(timeout).toInt(&ok);
        if (!ok || seconds < 1 || seconds > 86400)
            return Bad(QStringLiteral("--timeout wants a whole number of seconds, 1 to 86400"), name);
        capture.TimeoutSeconds = seconds;
    }
    // The same range as --timeout but a separate limit: it bounds the wait before the port is
    // first opened, and the answer's own timer starts after that.
    if (parser.isSet(waitForPort)) {
        bool ok = false;
        const int seconds = parser.value(waitForPort).toInt(&ok);
        if (!ok || seconds < 1 || seconds > 86400)
            return Bad(QStringLiteral("--wait-for-port wants a whole number of seconds, 1 to 86400"), name);
        capture.WaitForPortSeconds = seconds;
    }
    // Zero is refused because CaptureSeries numbers its captures from 1 and ends when the number
    // equals Repeat, which 0 would not match.
    bool ok = false;
    capture.Repeat = parser.value(repeat).toInt(&ok);
    if (!ok || capture.Repeat < 1 || capture.Repeat > 1000000)
        return Bad(QStringLiteral("--repeat wants a whole number, 1 to 1000000"), name);
    // Asks whether the option was given, not whether N is above 1: '--repeat 1 -o cap-%03d.dat'
    // writes cap-001.dat, while without --repeat the name is used as it stands.
    if (parser.isSet(repeat)) {
        if (capture.Output == u"-")
            return Bad(QStringLiteral("--repeat writes files, not standard output"), name);
        // Without a number field each capture of the series would go to the same name.
        if (!IsNumberedName(capture.Output))
            return Bad(QStringLiteral("with --repeat, -o wants a name with one number field such as %03d"), name);
        capture.Numbered = true;
    }
    return {Command{capture}, {}, false};
}

// The two files are positional, so their order decides which is read and which is written. Whether
// IN can be read shows only later, in RunConvert.
ParsedCommandLine ParseConvert(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes the capture IN in the format of OUT's extension; OUT - is standard output."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("IN"), QStringLiteral("A capture file."));
    parser.addPositionalArgument(QStringLiteral("OUT"), QStringLiteral("The file to write."));
    const QString name = QStringLiteral("convert");
    if (const auto error = ParseOptions(parser, {TypeOption()}, arguments))
        return Bad(*error, name);
    if (parser.isSet(QStringLiteral("help")))
        return Help(UsageOf(parser, QStringLiteral("convert IN OUT [--type NAME]")));
    const QStringList files = parser.positionalArguments();
    // Exactly two, so a third name is refused rather than ignored.
    if (files.size() != 2)
        return Bad(QStringLiteral("convert needs IN and OUT"), name);
    // Only OUT is asked for a format here; what IN holds is left to LoadCaptureFile.
    const auto format = FormatOfOutput(parser, files[1]);
    if (!format)
        return Bad(BadFormat(parser, files[1]), name);
    return {Command{ConvertArguments{files[0], files[1], *format}}, {}, false};
}

} // namespace

// Picks the command by exact comparison, so 'Capture' is an unknown command. Help and version come
// back as a text to print, the same way as a subcommand's own help.
ParsedCommandLine ParseCommandLine(const QStringList& arguments)
{
    // Must come before arguments[1] is read, as a list with the program's name alone has no such
    // entry.
    if (arguments.size() < 2)
        return Bad(QStringLiteral("no command given"));
    const QString command = arguments[1];
    if (command == u"--help" || command == u"-h" || command == u"help")
        return Help(Overview);
    if (command == u"--version" || command == u"-V")
        return Help(QStringLiteral("quelvarin-cli (%1)\n").arg(QLatin1String(platform::ProgramVersion)));
    // A subcommand's parser sees its name where a program's name would stand.
    const QStringList rest = arguments.mid(1);
    // For 'quelvarin-cli convert a.dat b.vcd' rest is convert, a.dat, b.vcd; QCommandLineParser
    // passes over the first entry, which leaves the two files as positional arguments.
    if (command == u"capture")
        return ParseCapture(rest);
    if (command == u"convert")
        return ParseConvert(rest);
    if (command == u"measure")
        return ParseMeasure(rest);
    if (command == u"decode")
        return ParseDecode(rest);
    if (command == u"decoders")
        return ParseDecoders(rest);
    if (command == u"compare")
        return ParseCompare(rest);
    if (command == u"ports")
        return ParsePorts(rest);
    return Bad(QStringLiteral("unknown command '%1'").arg(command));
}

} // namespace cli
