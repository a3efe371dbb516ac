// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/DecodersCommand.h"

#include "decode/DecoderCatalog.h"

#include <cmath>
#include <cstdio>

namespace cli {
namespace {

// 'none', 8, 1.0: texts quoted, a fraction always with its point.
QString ValueText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString)
        return QStringLiteral("'%1'").arg(value.toString());
    // QVariant's own text for 1.0 would be a plain 1, which reads as an integer; one decimal keeps
    // the type visible. 2.5 fails the floor test and takes the general text below.
    if (value.typeId() == QMetaType::Double && value.toDouble() == std::floor(value.toDouble()))
        return QString::number(value.toDouble(), 'f', 1);
    return value.toString();
}

void AppendChannels(QString& text, const QString& title, const std::vector<decode::ChannelInfo>& channels)
{
    text += title + u'\n';
    if (channels.empty())
        text += QStringLiteral("  none\n");
    for (const decode::ChannelInfo& channel : channels)
        text += QStringLiteral("  %1 (%2): %3\n").arg(channel.id, channel.name, channel.description);
}

// Goes through the sections in a fixed order, with "none" standing in for empty channel, option
// and row lists. The arg calls with several values fill their places in one pass, so a description
// that itself contains %2 stays as it is.
QString Details(const decode::DecoderInfo& info)
{
    QString text = QStringLiteral("ID: %1\nName: %2\nLong name: %3\nDescription: %4\n")
                       .arg(info.id, info.name, info.longName, info.description);
    text += QStringLiteral("Inputs: %1\nOutputs: %2\n")
                .arg(info.inputs.join(QStringLiteral(", ")), info.outputs.join(QStringLiteral(", ")));
    AppendChannels(text, QStringLiteral("Required channels:"), info.channels);
    AppendChannels(text, QStringLiteral("Optional channels:"), info.optionalChannels);
    text += QStringLiteral("Options:\n");
    if (info.options.empty())
        text += QStringLiteral("  none\n");
    for (const decode::OptionInfo& option : info.options) {
        // The bracket opened here is closed after the default: an option with two texts ends as
        // ('none', 'odd', default 'none'), one without a value list as (default 8).
        text += QStringLiteral("  %1: %2 (").arg(option.id, option.description);
        if (!option.values.isEmpty()) {
            QStringList values;
            for (const QVariant& value : option.values)
                values << ValueText(value);
            text += QStringLiteral("%1, ").arg(values.join(QStringLiteral(", ")));
        }
        text += QStringLiteral("default %1)\n").arg(ValueText(option.defaultValue));
    }
    text += QStringLiteral("Annotation classes:\n");
    // value(i) gives an empty text past the end, so a description list shorter than the class list
    // leaves a blank instead of reading out of bounds.
    for (qsizetype i = 0; i < info.annotationClasses.size(); ++i)
        text += QStringLiteral("  %1: %2\n").arg(info.annotationClasses[i], info.annotationDescriptions.value(i));
    text += QStringLiteral("Annotation rows:\n");
    if (info.rows.empty())
        text += QStringLiteral("  none (each class is a row of its own)\n");
    for (const decode::RowInfo& row : info.rows) {
        QStringList classes;
        // A row holds indexes into annotationClasses; they are turned back into names so that the
        // line can be read by itself.
        for (const int index : row.classes)
            classes << info.annotationClasses.value(index);
        text += QStringLiteral("  %1 (%2): %3\n").arg(row.id, row.description, classes.join(QStringLiteral(", ")));
    }
    return text;
}

} // namespace

int RunDecoders(const DecodersArguments& arguments)
{
    QString text;
    if (arguments.Decoder.isEmpty()) {
        for (const decode::DecoderInfo& info : decode::InstalledDecoders())
            text += QStringLiteral("%1 - %2: %3\n").arg(info.id, info.name, info.description);
    } else {
        // An unknown id ends the run before anything reaches standard output.
        const decode::DecoderInfo* info = decode::FindDecoder(arguments.Decoder);
        if (!info) {
            std::fprintf(stderr, "quelvarin-cli: no decoder '%s' is installed\n", qPrintable(arguments.Decoder));
            return 2;
        }
        text = Details(*info);
    }
    std::fputs(text.toUtf8().constData(), stdout);
    // Output is buffered, so a full disk or a closed pipe may show up only at the flush.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace cli
