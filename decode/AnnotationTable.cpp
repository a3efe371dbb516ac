// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/AnnotationTable.h"

#include "capture/SampleRates.h"
#include "decode/DecoderCatalog.h"

#include <QStringList>

namespace decode {

QString CsvField(const QString& text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString RowName(const Annotation& annotation)
{
    const DecoderInfo* info = FindDecoder(annotation.decoder);
    const QString name = info ? info->RowDescription(annotation.row) : QString();
    return name.isEmpty() ? QString::number(annotation.row) : name;
}

QByteArray AnnotationCsv(const DecodeResult& result, int rateIndex)
{
    const capture::SampleTimeUnit unit = capture::SampleTimeUnitFor(rateIndex);
    QStringList lines{
        QStringLiteral("Startsample,Endsample,Startzeit (%1),Endzeit (%1),Dekoder,Zeile,Text").arg(unit.name)};
    for (const Annotation& a : result.annotations)
        lines << QStringList{QString::number(a.start),
                             QString::number(a.end),
                             QString::number(a.start * unit.unitsPerSample),
                             QString::number(a.end * unit.unitsPerSample),
                             CsvField(a.decoder),
                             CsvField(RowName(a)),
                             CsvField(a.texts.value(0))}
                     .join(u',');
    return (lines.join(u'\n') + u'\n').toUtf8();
}

} // namespace decode
