// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/AnnotationTable.h"

#include "decode/DecoderCatalog.h"

#include <QAbstractItemModel>
#include <QStringList>

namespace decode {

// Turns a table model into CSV text and finds the names of decoder rows. TableCsv reads heads and
// cells through the model's interface and passes each through CsvField, which quotes only where
// needed: a"b becomes "a""b", the inner quotes being doubled before the outer ones go on.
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

QByteArray TableCsv(const QAbstractItemModel& table)
{
    QStringList fields;
    // simplified() joins a head broken over two lines; cells keep their line ends, inside quotes.
    for (int column = 0; column < table.columnCount(); ++column)
        fields << CsvField(table.headerData(column, Qt::Horizontal).toString().simplified());
    QStringList lines{fields.join(u',')};
    for (int row = 0; row < table.rowCount(); ++row) {
        fields.clear();
        for (int column = 0; column < table.columnCount(); ++column)
            fields << CsvField(table.index(row, column).data().toString());
        lines << fields.join(u',');
    }
    return (lines.join(u'\n') + u'\n').toUtf8();
}

} // namespace decode
