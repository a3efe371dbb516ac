// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ArgumentParsing.h"

#include <QRegularExpression>

namespace cli {

// Gives the subcommands' parsers their shared steps and the two results that carry a text instead
// of a command: help, and bad usage, told apart by the last flag. A parser goes through
// ParseOptions first, because UsageOf, StyleOf and BadStyle read the options and values it has put
// there. The style functions find the option by the name 'format', so StyleOption must be among
// the options added.
ParsedCommandLine Help(const QString& text)
{
    return {std::nullopt, text, false};
}

ParsedCommandLine Bad(const QString& message, const QString& command)
{
    const QString hint = command.isEmpty() ? QStringLiteral("quelvarin-cli --help")
                                           : QStringLiteral("quelvarin-cli %1 --help").arg(command);
    // Both texts go in with one arg call, so a '%2' inside the message, perhaps quoted from an
    // argument, stays as it is.
    return {std::nullopt, QStringLiteral("quelvarin-cli: %1 (see '%2')\n").arg(message, hint), true};
}

std::optional<QString> ParseOptions(QCommandLineParser& parser, const QList<QCommandLineOption>& options,
                                    const QStringList& arguments, const QStringList& repeatable)
{
    // Makes '-from 3' mean '--from 3' instead of a run of one-letter options. It must be set
    // before parse.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(options);
    // parse skips the first element as the program's name, so arguments must begin with one.
    if (!parser.parse(arguments))
        return parser.errorText();
    // The parser keeps every value and hands out the last: a second one would go unseen.
    const QStringList found = parser.optionNames();
    for (const QCommandLineOption& option : options) {
        if (option.valueName().isEmpty() || repeatable.contains(option.names().first()))
            continue;
        // found has an entry for each time an option was given, so all its names are counted
        // together.
        const auto given = std::count_if(found.begin(), found.end(),
                                         [&](const QString& name) { return option.names().contains(name); });
        if (given > 1) {
            const QString name = option.names().first();
            return QStringLiteral("%1%2 given more than once").arg(name.size() == 1 ? u"-" : u"--", name);
        }
    }
    return std::nullopt;
}

QString UsageOf(QCommandLineParser& parser, const QString& synopsis)
{
    QString text = parser.helpText();
    // Replaces only the first line, as [^\n]* stops at its end.
    text.replace(QRegularExpression(QStringLiteral("^Usage: [^\\n]*")),
                 QStringLiteral("Usage: quelvarin-cli ") + synopsis);
    return text;
}

QCommandLineOption StyleOption()
{
    return {QStringLiteral("format"), QStringLiteral("Output: text (default), csv or json."), QStringLiteral("style"),
            QStringLiteral("text")};
}

std::optional<OutputStyle> StyleOf(const QCommandLineParser& parser)
{
    return OutputStyleFor(parser.value(QStringLiteral("format")));
}

QString BadStyle(const QCommandLineParser& parser)
{
    return QStringLiteral("--format is text, csv or json, not '%1'").arg(parser.value(QStringLiteral("format")));
}

} // namespace cli
