// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/AnnotationTable.h"

#include "capture/SampleRates.h"
#include "decode/DecoderCatalog.h"

#include <QStringList>

namespace decode {
namespace {

constexpr int MicrosPerMilli = 1000;

} // namespace

QString CsvField(const QString& text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString TimeUnitFor(int rateIndex)
{
    return capture::MicrosPerSample(rateIndex) >= MicrosPerMilli ? QStringLiteral("ms") : QStringLiteral("µs");
}

std::int64_t TimeInUnit(std::int64_t sample, int rateIndex)
{
    const int micros = capture::MicrosPerSample(rateIndex);
    return micros >= MicrosPerMilli ? sample * (micros / MicrosPerMilli) : sample * micros;
}

QString RowName(const Annotation& annotation)
{
    const DecoderInfo* info = FindDecoder(annotation.decoder);
    const QString name = info ? info->RowDescription(annotation.row) : QString();
    return name.isEmpty() ? QString::number(annotation.row) : name;
}

QByteArray AnnotationCsv(const DecodeResult& result, int rateIndex)
{
    const QString unit = TimeUnitFor(rateIndex);
    QStringList lines{QStringLiteral("Startsample,Endsample,Startzeit (%1),Endzeit (%1),Dekoder,Zeile,Text").arg(unit)};
    for (const Annotation& a : result.annotations)
        lines << QStringList{QString::number(a.start),
                             QString::number(a.end),
                             QString::number(TimeInUnit(a.start, rateIndex)),
                             QString::number(TimeInUnit(a.end, rateIndex)),
                             CsvField(a.decoder),
                             CsvField(RowName(a)),
                             CsvField(a.texts.value(0))}
                     .join(u',');
    return (lines.join(u'\n') + u'\n').toUtf8();
}

} // namespace decode
