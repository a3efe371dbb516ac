// SPDX-License-Identifier: GPL-3.0-or-later
// The annotations as table rows: sample numbers, times in the rate's unit, and the CSV export.
#pragma once

#include "decode/DecodeRun.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace decode {

// "µs" for the microsecond rates, "Test" and no selection; "ms" for the millisecond rates.
QString TimeUnitFor(int rateIndex);
// The time of a sample in that unit.
std::int64_t TimeInUnit(std::int64_t sample, int rateIndex);

// The description of the annotation's row in its decoder, or the row number.
QString RowName(const Annotation& annotation);

// A CSV field: quoted, with quotes doubled, when it holds a comma, a quote or a line end.
QString CsvField(const QString& text);

// UTF-8, one line per annotation after the header: start and end sample, start and end time,
// decoder, row, the longest text.
QByteArray AnnotationCsv(const DecodeResult& result, int rateIndex);

} // namespace decode
