// SPDX-License-Identifier: GPL-3.0-or-later
// quelvarin-cli's command line: what each form asks for, and which forms are bad usage.
#include "cli/CliArguments.h"
#include "cli/RateArgument.h"
#include "decode/StackArguments.h"
#include "platform/Version.h"

#include <QTest>

// Parses whole command lines given as text and checks the result without running a command. A good
// line yields arguments in Run, a variant with one type for each command. A bad line yields no
// Run, BadUsage set and a one-line message, while help and version yield text alone. The decoder
// tests go one step further and hand -P texts to StacksFromArguments, with FakeDecoder in place of
// installed decoders. Tables hold the lines that should be refused, with the words the message
// must contain.
class CliArgumentsTest : public QObject {
    Q_OBJECT

private slots:
    void rateTexts_data();
    void rateTexts();
    void badUsage_data();
    void badUsage();
    void captureDefaults();
    void captureOptions();
    void convertFiles();
    void measureRange();
    void decodeOptions();
    void seriesAndOutputs();
    void decoderStacks();
    void decoderFaults_data();
    void decoderFaults();
    void helpIsNoError();
};

namespace {

// Puts the program name first, as in a real argument list, and splits at blanks. Runs of blanks
// count as one, an empty line leaves the program name alone, and no argument can contain a blank.
cli::ParsedCommandLine Parse(const QString& line)
{
    return cli::ParseCommandLine(QStringList{QStringLiteral("quelvarin-cli")} + line.split(u' ', Qt::SkipEmptyParts));
}

} // namespace

void CliArgumentsTest::rateTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::newRow("list text") << QStringLiteral("1 µs") << 0;
    QTest::newRow("ascii") << QStringLiteral("1us") << 0;
    // The Greek letter looks like the micro sign but is another character; both have to find the
    // rate.
    QTest::newRow("greek mu") << QStringLiteral("20 μs") << 4;
    QTest::newRow("upper case") << QStringLiteral("500US") << 8;
    QTest::newRow("milliseconds") << QStringLiteral("16ms") << 13;
    // test is an entry of the list like the times, at the index after 16ms.
    QTest::newRow("test") << QStringLiteral("test") << 14;
    QTest::newRow("not in the list") << QStringLiteral("3us") << -1;
    // Several times begin with 1, so a partial match would have to guess; the whole text must
    // match.
    QTest::newRow("prefix of a text") << QStringLiteral("1") << -1;
    QTest::newRow("empty") << QString() << -1;
}

void CliArgumentsTest::rateTexts()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    // A missing index is shown as -1, which is no place in the list.
    QCOMPARE(cli::RateIndexForArgument(text).value_or(-1), index);
}

void CliArgumentsTest::badUsage_data()
{
    QTest::addColumn<QString>("line");
    // A part of the expected message, enough to show that the right check refused the line.
    QTest::addColumn<QString>("says");
    // With no words to split, the parser sees the program name and nothing else.
    QTest::newRow("nothing") << QString() << QStringLiteral("no command");
    QTest::newRow("unknown command") << QStringLiteral("grab") << QStringLiteral("unknown command 'grab'");
    QTest::newRow("no port") << QStringLiteral("capture -o x.dat") << QStringLiteral("--port");
    QTest::newRow("no output") << QStringLiteral("capture --port COM6") << QStringLiteral("-o");
    QTest::newRow("unknown option") << QStringLiteral("capture --port COM6 -o x.dat --speed 3")
                                    << QStringLiteral("speed");
    QTest::newRow("unknown rate") << QStringLiteral("capture --port COM6 -o x.dat --rate 3us")
                                  << QStringLiteral("unknown rate '3us'");
    // A mask is eight digits, each 0 or 1, one for each channel. This row and the next two break
    // the length, the digits and the length again.
    QTest::newRow("short mask") << QStringLiteral("capture --port COM6 -o x.dat --mask 0101")
                                << QStringLiteral("--mask");
    QTest::newRow("mask digit 2") << QStringLiteral("capture --port COM6 -o x.dat --mask 01010102")
                                  << QStringLiteral("--mask");
    QTest::newRow("nine mask digits") << QStringLiteral("capture --port COM6 -o x.dat --mask 010101010")
                                      << QStringLiteral("--mask");
    // Zero is refused like text: a limit, when given, has to be at least one second.
    QTest::newRow("timeout zero") << QStringLiteral("capture --port COM6 -o x.dat --timeout 0")
                                  << QStringLiteral("--timeout");
    QTest::newRow("timeout text") << QStringLiteral("capture --port COM6 -o x.dat --timeout soon")
                                  << QStringLiteral("--timeout");
    // The longer fragment matters because a message about an unknown option would also name
    // --wait-for-port.
    QTest::newRow("port wait zero") << QStringLiteral("capture --port COM6 -o x.dat --wait-for-port 0")
                                    << QStringLiteral("--wait-for-port wants");
    QTest::newRow("port wait text") << QStringLiteral("capture --port COM6 -o x.dat --wait-for-port later")
                                    << QStringLiteral("--wait-for-port wants");
    QTest::newRow("unknown extension") << QStringLiteral("capture --port COM6 -o x.txt")
                                       << QStringLiteral("extension of 'x.txt'");
    // The formats come from the extension, and a picture is not one that the command line writes.
    QTest::newRow("picture of a window") << QStringLiteral("capture --port COM6 -o x.png")
                                         << QStringLiteral("extension of 'x.png'");
    QTest::newRow("stray argument") << QStringLiteral("capture --port COM6 -o x.dat more")
                                    << QStringLiteral("unexpected argument 'more'");
    QTest::newRow("convert one file") << QStringLiteral("convert in.dat") << QStringLiteral("IN and OUT");
    QTest::newRow("convert three files") << QStringLiteral("convert a.dat b.vcd c.vcd") << QStringLiteral("IN and OUT");
    QTest::newRow("measure no file") << QStringLiteral("measure") << QStringLiteral("needs a FILE");
    // Samples are numbered 0 to 1999, so 2000 is the first number past the end.
    QTest::newRow("measure past the capture") << QStringLiteral("measure a.dat --to 2000") << QStringLiteral("0..1999");
    // Both ends lie inside the capture; it is their order that is refused.
    QTest::newRow("measure reversed") << QStringLiteral("measure a.dat --from 30 --to 20")
                                      << QStringLiteral("after --to");
    QTest::newRow("decode no decoder") << QStringLiteral("decode a.dat") << QStringLiteral("-P");
    QTest::newRow("decode bad format") << QStringLiteral("decode a.dat -P uart --format xml")
                                       << QStringLiteral("text, csv or json, not 'xml'");
    QTest::newRow("ports with an argument")
        << QStringLiteral("ports COM6") << QStringLiteral("unexpected argument 'COM6'");
    QTest::newRow("convert unknown extension") << QStringLiteral("convert a.dat b") << QStringLiteral("extension");
    // -o and --output are one option, so the two spellings together count as given twice.
    QTest::newRow("output twice") << QStringLiteral("capture --port COM6 -o a.dat --output b.dat")
                                  << QStringLiteral("-o given more than once");
    QTest::newRow("port twice") << QStringLiteral("capture --port COM6 --port COM7 -o a.dat")
                                << QStringLiteral("--port given more than once");
    QTest::newRow("from twice") << QStringLiteral("measure a.dat --from 3 --from 4")
                                << QStringLiteral("--from given more than once");
    QTest::newRow("format twice") << QStringLiteral("decode a.dat -P uart --format csv --format json")
                                  << QStringLiteral("--format given more than once");
    // A series needs a different name for each capture, and the number field supplies it. Without
    // one, all three captures would go to a.dat.
    QTest::newRow("repeat without a number field")
        << QStringLiteral("capture --port COM6 --repeat 3 -o a.dat") << QStringLiteral("one number field");
    // Two fields are refused as well, since there is one number to fill in.
    QTest::newRow("repeat with two number fields")
        << QStringLiteral("capture --port COM6 --repeat 3 -o %d-%d.dat") << QStringLiteral("one number field");
    QTest::newRow("repeat to standard output")
        << QStringLiteral("capture --port COM6 --repeat 3 -o -") << QStringLiteral("not standard output");
    QTest::newRow("repeat zero") << QStringLiteral("capture --port COM6 --repeat 0 -o %d.dat")
                                 << QStringLiteral("--repeat");
    // The message lists the types that --type accepts, so a new format changes this text too.
    QTest::newRow("unknown type") << QStringLiteral("capture --port COM6 -o - --type png")
                                  << QStringLiteral("--type is dat, vcd, sr or csv, not 'png'");
    QTest::newRow("compare one file") << QStringLiteral("compare a.dat") << QStringLiteral("A and B");
    // Channel 0 is valid but 8 is past the last channel, 7, and one bad item refuses the whole
    // list.
    QTest::newRow("compare bad channels")
        << QStringLiteral("compare a.dat b.dat --channels 0,8") << QStringLiteral("--channels");
    QTest::newRow("measure bad format") << QStringLiteral("measure a.dat --format tsv") << QStringLiteral("not 'tsv'");
    QTest::newRow("ports bad format") << QStringLiteral("ports --format yaml") << QStringLiteral("not 'yaml'");
    QTest::newRow("decoders two names") << QStringLiteral("decoders uart spi") << QStringLiteral("one DECODER");
}

void CliArgumentsTest::badUsage()
{
    QFETCH(QString, line);
    QFETCH(QString, says);
    const cli::ParsedCommandLine parsed = Parse(line);
    // Run and BadUsage are checked apart because a line asking for help also leaves Run empty.
    QVERIFY(!parsed.Run);
    QVERIFY(parsed.BadUsage);
    QVERIFY2(parsed.Usage.contains(says), qPrintable(parsed.Usage));
    QVERIFY(parsed.Usage.startsWith(QStringLiteral("quelvarin-cli: ")));
    // The newline at the end is the one that is counted.
    QCOMPARE(parsed.Usage.count(u'\n'), 1); // one line
}

void CliArgumentsTest::captureDefaults()
{
    // The port text is kept whole, with its serial settings; it is not taken apart at this stage.
    const cli::ParsedCommandLine parsed = Parse(QStringLiteral("capture --port COM6:19200,N,8,1 -o run.vcd"));
    QVERIFY(parsed.Run);
    const auto& capture = std::get<cli::CaptureArguments>(*parsed.Run);
    QCOMPARE(capture.PortText, QStringLiteral("COM6:19200,N,8,1"));
    QCOMPARE(capture.Output, QStringLiteral("run.vcd"));
    // Without --rate the first rate of the list is used, 1 µs.
    QCOMPARE(capture.RateIndex, 0);
    QCOMPARE(capture.Mask, std::uint8_t{0});
    // No timeout is an empty optional and not zero, which could not be given anyway.
    QVERIFY(!capture.TimeoutSeconds);
}

void CliArgumentsTest::captureOptions()
{
    const cli::ParsedCommandLine parsed =
        Parse(QStringLiteral("capture --port /dev/ttyUSB0 --rate Test --mask 10000001 --timeout 3 --wait-for-port 7 "
                             "--output r.DAT"));
    QVERIFY(parsed.Run);
    const auto& capture = std::get<cli::CaptureArguments>(*parsed.Run);
    // Test is written with a capital here and still finds index 14.
    QCOMPARE(capture.RateIndex, 14);
    QCOMPARE(capture.Mask, std::uint8_t{0x81}); // first digit is channel 7
    // Zero is refused as a value, so value_or(0) cannot make a missing option look like the
    // expected one.
    QCOMPARE(capture.TimeoutSeconds.value_or(0), 3);
    QCOMPARE(capture.WaitForPortSeconds.value_or(0), 7);
    // The upper-case extension is accepted, and the name is kept as typed.
    QCOMPARE(capture.Output, QStringLiteral("r.DAT"));
}

void CliArgumentsTest::convertFiles()
{
    const cli::ParsedCommandLine parsed = Parse(QStringLiteral("convert in.dat out.vcd"));
    QVERIFY(parsed.Run);
    // std::get throws if the line was parsed as another command, which fails the test.
    const auto& convert = std::get<cli::ConvertArguments>(*parsed.Run);
    QCOMPARE(convert.Input, QStringLiteral("in.dat"));
    QCOMPARE(convert.Output, QStringLiteral("out.vcd"));
}

void CliArgumentsTest::measureRange()
{
    const cli::ParsedCommandLine whole = Parse(QStringLiteral("measure run.dat"));
    QVERIFY(whole.Run);
    // Without --from and --to the range is the whole capture, both ends counted in.
    QCOMPARE(std::get<cli::MeasureArguments>(*whole.Run).From, 0);
    QCOMPARE(std::get<cli::MeasureArguments>(*whole.Run).To, 1999);
    const cli::ParsedCommandLine part = Parse(QStringLiteral("measure run.dat --from 56 --to 156"));
    QVERIFY(part.Run);
    const auto& measure = std::get<cli::MeasureArguments>(*part.Run);
    // The inputs are a list even when one file is given.
    QCOMPARE(measure.Inputs, QStringList{QStringLiteral("run.dat")});
    QCOMPARE(measure.From, 56);
    QCOMPARE(measure.To, 156);
}

void CliArgumentsTest::decodeOptions()
{
    const cli::ParsedCommandLine parsed =
        Parse(QStringLiteral("decode run.dat b.dat -P uart:rx=CH0 -A uart=rx-data -P spi:clk=CH3,spiflash "
                             "--format csv -A spi"));
    QVERIFY(parsed.Run);
    const auto& decode = std::get<cli::DecodeArguments>(*parsed.Run);
    QCOMPARE(decode.Inputs, (QStringList{QStringLiteral("run.dat"), QStringLiteral("b.dat")}));
    // Repeated -P options add up in the order given, though -A stands between them. The comma
    // inside one text stays: it parts layers, and StacksFromArguments splits it later. No decoder
    // is looked up here.
    QCOMPARE(decode.Decoders, (QStringList{QStringLiteral("uart:rx=CH0"), QStringLiteral("spi:clk=CH3,spiflash")}));
    // The choices are collected apart from the decoders, also in order and not yet checked against
    // them.
    QCOMPARE(decode.Annotations, (QStringList{QStringLiteral("uart=rx-data"), QStringLiteral("spi")}));
    QCOMPARE(decode.Format, cli::OutputStyle::Csv);
}

void CliArgumentsTest::seriesAndOutputs()
{
    // With --repeat the name is a pattern, and the format still comes from its extension.
    const cli::ParsedCommandLine series =
        Parse(QStringLiteral("capture --port COM6 --repeat 5 -o cap-%03d.vcd --partial"));
    QVERIFY(series.Run);
    const auto& capture = std::get<cli::CaptureArguments>(*series.Run);
    QCOMPARE(capture.Repeat, 5);
    QVERIFY(capture.Numbered && capture.Partial);
    QCOMPARE(capture.Format, interchange::StoreFormat::Vcd);

    // Without --repeat a percent sign is part of the name.
    const cli::ParsedCommandLine single = Parse(QStringLiteral("capture --port COM6 -o 50%d.dat"));
    QVERIFY(single.Run);
    QVERIFY(!std::get<cli::CaptureArguments>(*single.Run).Numbered);

    // Standard output has no extension to go by, so --type names the format.
    const cli::ParsedCommandLine piped = Parse(QStringLiteral("capture --port COM6 -o - --type csv"));
    QVERIFY(piped.Run);
    QCOMPARE(std::get<cli::CaptureArguments>(*piped.Run).Format, interchange::StoreFormat::Csv);
    // With neither an extension nor --type, the output is a sampling file; the input's type is not
    // carried over.
    const cli::ParsedCommandLine raw = Parse(QStringLiteral("convert in.vcd -"));
    QVERIFY(raw.Run);
    QCOMPARE(std::get<cli::ConvertArguments>(*raw.Run).Format, interchange::StoreFormat::SamplingFile);

    const cli::ParsedCommandLine compare = Parse(QStringLiteral("compare a.dat b.dat --channels 0,2-5 --format json"));
    QVERIFY(compare.Run);
    const auto& both = std::get<cli::CompareArguments>(*compare.Run);
    // Channel 0 is 0x01 and channels 2 to 5 are 0x3C, which makes 0x3D.
    QCOMPARE(both.Channels, std::uint8_t{0x3D});
    QCOMPARE(both.Format, cli::OutputStyle::Json);
    const cli::ParsedCommandLine ports = Parse(QStringLiteral("ports --format csv"));
    QVERIFY(ports.Run);
    QCOMPARE(std::get<cli::PortsArguments>(*ports.Run).Format, cli::OutputStyle::Csv);
    const cli::ParsedCommandLine version = Parse(QStringLiteral("--version"));
    // Asking for the version is neither a command to run nor a mistake, as with help.
    QVERIFY(!version.Run && !version.BadUsage);
    QCOMPARE(version.Usage, QStringLiteral("quelvarin-cli (%1)\n").arg(QLatin1String(platform::ProgramVersion)));
}

namespace {

// Two decoders shaped like the installed ones, so the tests need no library.
const decode::DecoderInfo* FakeDecoder(const QString& id)
{
    // Static, so that the pointer handed out stays valid after the call.
    static const decode::DecoderInfo uart = [] {
        decode::DecoderInfo info;
        info.id = QStringLiteral("uart");
        info.optionalChannels = {{QStringLiteral("rx"), {}, {}}, {QStringLiteral("tx"), {}, {}}};
        // The default is a whole number, and a baudrate in an argument is expected as the same
        // type, qint64.
        info.options = {{QStringLiteral("baudrate"), {}, qint64(115200), {}}};
        info.inputs = QStringList{QStringLiteral("logic")};
        info.outputs = QStringList{QStringLiteral("uart")};
        return info;
    }();
    static const decode::DecoderInfo words = [] {
        decode::DecoderInfo info;
        info.id = QStringLiteral("words");
        info.options = {{QStringLiteral("width"), {}, qint64(8), {}}};
        // Takes the output of uart and not logic samples, so it can stand above uart but not at
        // the bottom of a stack.
        info.inputs = QStringList{QStringLiteral("uart")};
        return info;
    }();
    if (id == uart.id)
        return &uart;
    return id == words.id ? &words : nullptr;
}

} // namespace

void CliArgumentsTest::decoderStacks()
{
    // Each text is one stack. Inside it a comma starts the next layer up, and colons part the
    // settings of one layer. A channel can be written as CH0, d7 or just 3.
    const auto config = decode::StacksFromArguments(
        {QStringLiteral("uart:rx=CH0:tx=d7:baudrate=0x186A0"), QStringLiteral("uart:rx=3,words:width=16")},
        FakeDecoder);
    QVERIFY(std::holds_alternative<decode::DecodeConfig>(config));
    const auto& stacks = std::get<decode::DecodeConfig>(config);
    QCOMPARE(stacks.size(), std::size_t(2));
    QCOMPARE(stacks[0].layers.size(), std::size_t(1));
    const decode::DecoderSetup& first = stacks[0].layers[0];
    QCOMPARE(first.id, QStringLiteral("uart"));
    // The whole map is compared, so a channel that was not asked for would show up.
    QCOMPARE(first.channels, (std::map<QString, int>{{QStringLiteral("rx"), 0}, {QStringLiteral("tx"), 7}}));
    // 0x186A0 is 65536 + 32768 + 1536 + 160 = 100000.
    QCOMPARE(first.options.at(QStringLiteral("baudrate")), QVariant(qint64(100000))); // read as C reads it
    QCOMPARE(stacks[1].layers.size(), std::size_t(2));
    QCOMPARE(stacks[1].layers[0].channels.at(QStringLiteral("rx")), 3);
    QCOMPARE(stacks[1].layers[1].id, QStringLiteral("words"));
    // width follows the comma and so belongs to words, not to the uart below it.
    QCOMPARE(stacks[1].layers[1].options.at(QStringLiteral("width")), QVariant(qint64(16)));
}

void CliArgumentsTest::decoderFaults_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("fault");
    QTest::newRow("unknown decoder") << QStringLiteral("can:rx=CH0") << QStringLiteral("no decoder 'can' is installed");
    // The key is looked up among both channels and options before it is refused, and rx=CH0 before
    // it is fine.
    QTest::newRow("unknown key") << QStringLiteral("uart:rx=CH0:parity=odd")
                                 << QStringLiteral("uart has no channel or option 'parity'");
    // Channels end at CH7; the message repeats the value as it was typed.
    QTest::newRow("channel eight") << QStringLiteral("uart:rx=CH8")
                                   << QStringLiteral("channel rx of uart wants CH0 ... CH7, not 'CH8'");
    QTest::newRow("channel word") << QStringLiteral("uart:rx=clock")
                                  << QStringLiteral("channel rx of uart wants CH0 ... CH7, not 'clock'");
    QTest::newRow("no value") << QStringLiteral("uart:rx") << QStringLiteral("'rx' in 'uart:rx' is not key=value");
    // The bottom layer is valid, so this shows that the layers above it are looked up too.
    QTest::newRow("unknown upper layer") << QStringLiteral("uart:rx=CH0,lines")
                                         << QStringLiteral("no decoder 'lines' is installed");
    // Both the decoder and its option exist; the fault is that nothing below supplies its input.
    QTest::newRow("stacked decoder alone")
        << QStringLiteral("words:width=8") << QStringLiteral("words needs a decoder below it");
    QTest::newRow("not a number") << QStringLiteral("uart:rx=CH0:baudrate=fast")
                                  << QStringLiteral("invalid value for baudrate of uart: 'fast'");
    // This text is a number, unlike fast in the row before, and is refused for its value, with
    // another message.
    QTest::newRow("rate zero") << QStringLiteral("uart:rx=CH0:baudrate=0")
                               << QStringLiteral("baudrate of uart must be above 0, not '0'");
}

void CliArgumentsTest::decoderFaults()
{
    QFETCH(QString, argument);
    QFETCH(QString, fault);
    // A fault comes back as a text in place of the configuration, so the result holds one or the
    // other.
    const auto config = decode::StacksFromArguments({argument}, FakeDecoder);
    QVERIFY(std::holds_alternative<QString>(config));
    QCOMPARE(std::get<QString>(config), fault);
}

void CliArgumentsTest::helpIsNoError()
{
    // Help works alone and after a command, and there it takes precedence over what the command
    // needs: capture --help names no port and no output, which would be bad usage otherwise.
    for (const QString& line :
         {QStringLiteral("--help"), QStringLiteral("capture --help"), QStringLiteral("convert --help"),
          QStringLiteral("compare --help"), QStringLiteral("decoders --help")}) {
        const cli::ParsedCommandLine parsed = Parse(line);
        QVERIFY(!parsed.Run);
        // This flag is what tells a help text from a complaint, as Run is empty in both cases.
        QVERIFY(!parsed.BadUsage);
        // Help starts with Usage:, whereas a complaint starts with the program name.
        QVERIFY2(parsed.Usage.startsWith(QStringLiteral("Usage: quelvarin-cli ")), qPrintable(parsed.Usage));
    }
}

QTEST_GUILESS_MAIN(CliArgumentsTest)
#include "test_cliarguments.moc"
