// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Records.h"

#include "decode/AnnotationTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <cmath>

namespace cli {
namespace {

// Writes the same rows as JSON or CSV, matching values to field names by position. JSON keeps
// lists as arrays, while CSV has no form for them and drops such columns. A row shorter than the
// field list gives nulls or empty cells at its end.
bool IsList(const QVariant& value)
{
    return value.typeId() == QMetaType::QStringList;
}

QString CsvValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr: return {};
    case QMetaType::Double: {
        // As JSON writes it: a whole number without an exponent.
        const double number = value.toDouble();
        // 1000000.0 is written as 1000000, where the shortest form would be 1e+06. Below 1e15 a
        // whole double is exact and fits a qint64.
        if (std::abs(number) < 1e15 && number == std::floor(number))
            return QString::number(qint64(number));
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    case QMetaType::QString: return decode::CsvField(value.toString());
    default: return value.toString();
    }
}

} // namespace

QByteArray RecordsJson(const Records& records)
{
    QJsonArray array;
    for (const QVariantList& row : records.Rows) {
        QJsonObject object;
        for (qsizetype i = 0; i < records.Fields.size(); ++i)
            object.insert(records.Fields[i], QJsonValue::fromVariant(row.value(i)));
        array.append(object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}

QByteArray RecordsCsv(const Records& records)
{
    std::vector<qsizetype> kept;
    for (qsizetype i = 0; i < records.Fields.size(); ++i) {
        // Only the first row is examined, so a list field must hold a list there, even an empty
        // one, to be left out. Without rows every field stays in the header.
        const bool list = !records.Rows.empty() && IsList(records.Rows.front().value(i));
        if (!list)
            kept.push_back(i);
    }
    QStringList lines;
    QStringList header;
    for (const qsizetype i : kept)
        header << records.Fields[i];
    lines << header.join(u',');
    for (const QVariantList& row : records.Rows) {
        QStringList cells;
        for (const qsizetype i : kept)
            cells << CsvValue(row.value(i));
        lines << cells.join(u',');
    }
    return (lines.join(u'\n') + u'\n').toUtf8();
}

} // namespace cli
