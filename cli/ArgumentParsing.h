// SPDX-License-Identifier: GPL-3.0-or-later
// What the subcommands' parsers share: help and bad-usage results, option parsing that refuses a
// single-valued option given twice, and the --format option.
#pragma once

#include "cli/CliArguments.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace cli {

ParsedCommandLine Help(const QString& text);
// "quelvarin-cli: MESSAGE (see 'quelvarin-cli COMMAND --help')"
ParsedCommandLine Bad(const QString& message, const QString& command = {});

// Adds the options and parses; a message for bad usage, nothing when all is well. Options named
// in repeatable may be given more than once; any other option that takes a value may not.
std::optional<QString> ParseOptions(QCommandLineParser& parser, const QList<QCommandLineOption>& options,
                                    const QStringList& arguments, const QStringList& repeatable = {});

// The parser's help with the synopsis in its first line.
QString UsageOf(QCommandLineParser& parser, const QString& synopsis);

// --format text|csv|json, text by default.
QCommandLineOption StyleOption();
std::optional<OutputStyle> StyleOf(const QCommandLineParser& parser);
QString BadStyle(const QCommandLineParser& parser);

ParsedCommandLine ParseMeasure(const QStringList& arguments);
ParsedCommandLine ParseDecode(const QStringList& arguments);
ParsedCommandLine ParseDecoders(const QStringList& arguments);
ParsedCommandLine ParseCompare(const QStringList& arguments);
ParsedCommandLine ParsePorts(const QStringList& arguments);

} // namespace cli
