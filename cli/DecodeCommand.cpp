// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/DecodeCommand.h"

#include "cli/DecoderArguments.h"
#include "cli/FileErrors.h"
#include "decode/AnnotationTable.h"
#include "decode/DecoderCatalog.h"
#include "decode/DecoderClient.h"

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

// Why the run ended early, as one line.
QString StopText(decode::Stop stop, const decode::DecodeBounds& bounds)
{
    switch (stop) {
    case decode::Stop::None: break;
    case decode::Stop::TimeBound: return QStringLiteral("decoding stopped: longer than %1 ms").arg(bounds.milliseconds);
    case decode::Stop::MemoryBound:
        return QStringLiteral("decoding stopped: more than %1 MB of memory").arg(bounds.memoryBytes >> 20);
    case decode::Stop::AnnotationBound:
        return QStringLiteral("decoding stopped: more than %1 annotations").arg(bounds.annotations);
    case decode::Stop::ProcessDied: return QStringLiteral("decoding stopped: the decoder process ended unexpectedly");
    }
    return {};
}

} // namespace

int RunDecode(const DecodeArguments& arguments)
{
    decode::DecoderClient decoders;
    if (const auto failure = decoders.Start()) {
        PrintError(QStringLiteral("decoders unavailable: %1").arg(*failure));
        return 1;
    }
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
        decoders.Run(std::get<decode::DecodeConfig>(resolved), read.record.samples, read.record.rateIndex);

    QString out;
    if (arguments.Format == DecodeArguments::Style::Csv)
        out += QStringLiteral("start,end,decoder,class,text\n");
    for (const decode::Annotation& annotation : result.annotations)
        out += AnnotationLine(annotation, arguments.Format) + u'\n';
    // The exit code says whether every annotation reached the output.
    const bool written = std::fputs(out.toUtf8().constData(), stdout) >= 0 && std::fflush(stdout) == 0;
    if (!written)
        PrintError(QStringLiteral("cannot write the annotations"));
    for (const decode::DecodeError& error : result.errors)
        PrintError(QStringLiteral("%1: %2").arg(error.decoder, error.text));
    if (result.stop != decode::Stop::None)
        PrintError(StopText(result.stop, decoders.Bounds()));
    return written && result.errors.empty() && result.stop == decode::Stop::None ? 0 : 1;
}

} // namespace cli
