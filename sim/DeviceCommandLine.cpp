// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/DeviceCommandLine.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace sim {
namespace {

// Reads the program's arguments into a DeviceCommand and describes the resulting options in words.
// ParseDeviceCommand lets QCommandLineParser deal with syntax and help, then checks the values
// itself, with Count for the numbers. Whatever is refused goes through Fail, which prints to
// stderr and exits with status 2, so a caller only ever gets a complete command. DescribeOptions
// works from the options alone and needs no parsing first.
[[noreturn]] void Fail(const QString& message)
{
    std::fprintf(stderr, "quelvarin-device: %s\n", qPrintable(message));
    std::exit(2);
}

int Count(const QCommandLineParser& parser, const QString& name, int lowest)
{
    // Matches the whole text, an optional plus and digits, to tell a number that is too large from
    // text that is no number.
    static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("\\+?[0-9]+")));
    const QString text = parser.value(name).trimmed();
    bool ok = false;
    // "99999999999" fails here but matches digits, so the message names the upper limit. "abc" and
    // an empty value fail both and get the lower one, as does "-5", which converts but lies below
    // the lowest.
    const int value = text.toInt(&ok);
    // A number too large for the count is no number below the lowest.
    if (!ok && digits.match(text).hasMatch())
        Fail(QStringLiteral("--%1 wants a whole number of at most %2").arg(name).arg(INT_MAX));
    if (!ok || value < lowest)
        Fail(QStringLiteral("--%1 wants a whole number of at least %2").arg(name).arg(lowest));
    return value;
}

} // namespace

DeviceCommand ParseDeviceCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Plays the acquisition device on a pseudo-terminal and publishes it as a COM name in the\n"
                       "port link folder, so Quelvarin connects to it. Ends with Ctrl+C or SIGTERM."));
    parser.addHelpOption();
    // An entry with a value name takes a value; the rest are plain switches. Only port and pattern
    // have defaults, so the others must be tested with isSet before their value is read. The text
    // for vary repeats the numbers of the VaryGlitch constants in sim/Answer.h and has to change
    // with them.
    parser.addOptions({
        {QStringLiteral("port"), QStringLiteral("COM name to publish (default COM6)."), QStringLiteral("COMn"),
         QStringLiteral("COM6")},
        {QStringLiteral("pattern"),
         QStringLiteral("auto (counter for Test, demo mix otherwise), counter, demo or i2c."), QStringLiteral("name"),
         QStringLiteral("auto")},
        {QStringLiteral("fast"),
         QStringLiteral("Send as fast as the line takes bytes (default: the line's baud rate).")},
        {QStringLiteral("baud"), QStringLiteral("Pace at this baud rate, 10 bits a byte, whatever the line is set to."),
         QStringLiteral("rate")},
        {QStringLiteral("silent"), QStringLiteral("Take requests but never answer.")},
        {QStringLiteral("delay"), QStringLiteral("Wait this long before each answer."), QStringLiteral("ms")},
        {QStringLiteral("stop-after"), QStringLiteral("Send only the first N bytes of each answer."),
         QStringLiteral("N")},
        {QStringLiteral("extra"), QStringLiteral("Send K bytes 0x55 after each answer."), QStringLiteral("K")},
        {QStringLiteral("vanish-after"), QStringLiteral("Close the line after N bytes of the first answer and end."),
         QStringLiteral("N")},
        {QStringLiteral("vary"),
         QStringLiteral("Answer k (0 for the first) reads the signal from sample k on, so each capture is the "
                        "last moved by one sample (trigger mask 0); every tenth (k = 9, 19, ...) also has CH 2 "
                        "inverted at sample 1000.")},
        {QStringLiteral("quiet"), QStringLiteral("Do not print each request.")},
    });
    parser.process(arguments);
    // The parser accepts loose arguments without complaint, so they are refused here.
    if (!parser.positionalArguments().isEmpty())
        Fail(QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first()));

    DeviceCommand command;
    command.PortName = parser.value(QStringLiteral("port"));
    command.Quiet = parser.isSet(QStringLiteral("quiet"));
    // A reference into command, so what is set below is part of the returned value.
    DeviceOptions& options = command.Options;

    // The comparison is exact: "Counter" is refused as unknown.
    const QString pattern = parser.value(QStringLiteral("pattern"));
    if (pattern == QLatin1String("auto"))
        options.Source = Pattern::ByRate;
    else if (pattern == QLatin1String("counter"))
        options.Source = Pattern::Counter;
    else if (pattern == QLatin1String("demo"))
        options.Source = Pattern::Demo;
    else if (pattern == QLatin1String("i2c"))
        options.Source = Pattern::I2c;
    else
        Fail(QStringLiteral("unknown pattern %1 (auto, counter, demo or i2c)").arg(pattern));

    // Replaces the Fast default of DeviceOptions: started from the command line, the device keeps
    // to the line's own speed unless told otherwise.
    options.Pace = Pacing::Line;
    // Checked before either is applied, as the later assignment for baud would otherwise quietly
    // win.
    if (parser.isSet(QStringLiteral("fast")) && parser.isSet(QStringLiteral("baud")))
        Fail(QStringLiteral("--fast and --baud exclude each other"));
    if (parser.isSet(QStringLiteral("fast")))
        options.Pace = Pacing::Fast;
    // The lowest rate is 1, since 0 would give no byte time to pace by.
    if (parser.isSet(QStringLiteral("baud"))) {
        options.Pace = Pacing::Fixed;
        options.BaudRate = Count(parser, QStringLiteral("baud"), 1);
    }
    options.Silent = parser.isSet(QStringLiteral("silent"));
    options.Vary = parser.isSet(QStringLiteral("vary"));
    if (parser.isSet(QStringLiteral("delay")))
        options.DelayMs = Count(parser, QStringLiteral("delay"), 0);
    // 0 is not the same as leaving the option out: it sends none of the capture, yet the answer
    // still counts as sent.
    if (parser.isSet(QStringLiteral("stop-after")))
        options.StopAfter = Count(parser, QStringLiteral("stop-after"), 0);
    if (parser.isSet(QStringLiteral("extra")))
        options.ExtraBytes = Count(parser, QStringLiteral("extra"), 0);
    // The limit counts any extra bytes too, and 0 closes the line without sending anything. With
    // silent it has no effect, as an unanswered request never gets that far.
    if (parser.isSet(QStringLiteral("vanish-after")))
        options.VanishAfter = Count(parser, QStringLiteral("vanish-after"), 0);
    return command;
}

QString DescribeOptions(const DeviceOptions& options)
{
    QStringList parts;
    // The last arm stands for ByRate, where the signal depends on the rate of each request.
    parts << (options.Source == Pattern::Counter ? QStringLiteral("counter")
              : options.Source == Pattern::Demo  ? QStringLiteral("demo mix")
              : options.Source == Pattern::I2c   ? QStringLiteral("I2C transactions")
                                                 : QStringLiteral("counter for Test, demo mix otherwise"));
    // The rate is named only for Fixed, the one pacing that uses BaudRate.
    if (options.Pace == Pacing::Fast)
        parts << QStringLiteral("as fast as possible");
    else if (options.Pace == Pacing::Line)
        parts << QStringLiteral("paced at the line's baud rate");
    else
        parts << QStringLiteral("paced at %1 baud").arg(options.BaudRate);
    if (options.Silent)
        parts << QStringLiteral("never answers");
    if (options.DelayMs > 0)
        parts << QStringLiteral("answers after %1 ms").arg(options.DelayMs);
    // Tested for presence rather than for a value above 0, so a limit of 0 is still reported; a
    // delay or extra count of 0 means none and is left out.
    if (options.StopAfter)
        parts << QStringLiteral("stops after %1 bytes").arg(*options.StopAfter);
    if (options.ExtraBytes > 0)
        parts << QStringLiteral("%1 extra bytes").arg(options.ExtraBytes);
    if (options.VanishAfter)
        parts << QStringLiteral("vanishes after %1 bytes").arg(*options.VanishAfter);
    if (options.Vary)
        parts << QStringLiteral("varies from answer to answer");
    // A demo pattern at 9600 baud with a 5 ms delay reads "demo mix, paced at 9600 baud, answers
    // after 5 ms".
    return parts.join(QStringLiteral(", "));
}

} // namespace sim
