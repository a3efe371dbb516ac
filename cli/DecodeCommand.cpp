// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/DecodeCommand.h"

#include "cli/DecoderArguments.h"
#include "cli/FileErrors.h"
#include "decode/AnnotationTable.h"
#include "decode/DecodeRun.h"
#include "decode/DecoderCatalog.h"

#include <cstdio>

namespace cli {
namespace {

void PrintError(const QString& line)
{
    std::fprintf(stderr, "quelvarin-cli: %s\n", qPrintable(line));
}

// The annotation class's id as the decoder names it ("rx-data"), as the field's tools filter by it.
QString ClassId(const decode::Annotation& annotation)
{
    const decode::DecoderInfo* info = decode::FindDecoder(annotation.decoder);
    const QString number = QString::number(annotation.annotationClass);
    return info ? info->annotationClasses.value(annotation.annotationClass, number) : number;
}

QString AnnotationLine(const decode::Annotation& annotation, DecodeArguments::Style style)
{
    const QString kind = ClassId(annotation);
    const QString text = annotation.texts.value(0);
    if (style == DecodeArguments::Style::Csv)
        return QStringLiteral("%1,%2,%3,%4,%5")
            .arg(annotation.start)
            .arg(annotation.end)
            .arg(decode::CsvField(annotation.decoder), decode::CsvField(kind), decode::CsvField(text));
    return QStringLiteral("%1-%2 %3 %4: %5")
        .arg(annotation.start)
        .arg(annotation.end)
        .arg(annotation.decoder, kind, text);
}

} // namespace

int RunDecode(const DecodeArguments& arguments)
{
    auto resolved = StacksFromArguments(arguments.Decoders, decode::FindDecoder);
    if (const auto* fault = std::get_if<QString>(&resolved)) {
        PrintError(*fault);
        return 2;
    }
    const interchange::CaptureLoad read = interchange::LoadCaptureFile(arguments.Input);
    if (const auto failure = LoadFailureLine(arguments.Input, read)) {
        PrintError(*failure);
        return 1;
    }
    const decode::DecodeResult result =
        decode::RunDecoders(std::get<decode::DecodeConfig>(resolved), read.record.samples, read.record.rateIndex);

    QString out;
    if (arguments.Format == DecodeArguments::Style::Csv)
        out += QStringLiteral("start,end,decoder,class,text\n");
    for (const decode::Annotation& annotation : result.annotations)
        out += AnnotationLine(annotation, arguments.Format) + u'\n';
    std::fputs(out.toUtf8().constData(), stdout);
    for (const decode::DecodeError& error : result.errors)
        PrintError(QStringLiteral("%1: %2").arg(error.decoder, error.text));
    return result.errors.empty() ? 0 : 1;
}

} // namespace cli
