// SPDX-License-Identifier: GPL-3.0-or-later
// The annotations as table rows: sample numbers, times in the rate's unit, and the CSV export.
#pragma once

#include "decode/DecodeRun.h"

#include <QByteArray>
#include <QString>

namespace decode {

// The description of the annotation's row in its decoder, or the row number.
QString RowName(const Annotation& annotation);

// A CSV field: quoted, with quotes doubled, when it holds a comma, a quote or a line end.
QString CsvField(const QString& text);

// UTF-8, one line per annotation after the header: start and end sample, start and end time in
// the rate's unit,
// decoder, row, the longest text.
QByteArray AnnotationCsv(const DecodeResult& result, int rateIndex);

} // namespace decode
