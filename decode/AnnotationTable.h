// SPDX-License-Identifier: GPL-3.0-or-later
// The annotation table's row names and its CSV export.
#pragma once

#include "decode/DecodeRun.h"

#include <QByteArray>
#include <QString>

class QAbstractItemModel;

namespace decode {

// The description of the annotation's row in its decoder, or the row number.
QString RowName(const Annotation& annotation);

// A CSV field: quoted, with quotes doubled, when it holds a comma, a quote or a line end.
QString CsvField(const QString& text);

// UTF-8: the column heads on one line each, then one line per row of the model as it shows them,
// in its order.
QByteArray TableCsv(const QAbstractItemModel& table);

} // namespace decode
