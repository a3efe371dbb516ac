// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of the annotation strip: one per decoder row that has something to show.
#pragma once

#include "decode/DecodeRun.h"
#include "decode/InstanceNames.h"

#include <QString>

#include <vector>

namespace decode {

struct StripRow {
    int stack = 0;
    int layer = 0;
    int row = 0;
    QString label; // decoder and row, e.g. "uart #2: RX"

    friend bool operator==(const StripRow&, const StripRow&) = default;
};

// One row per decoder row that has annotations, and the first row of a decoder with an error;
// decoders named as names has them.
std::vector<StripRow> StripRows(const DecodeResult& result, const InstanceNameList& names = {});

// The index of the strip row of a decoder row, -1 if there is none.
int StripRowIndex(const std::vector<StripRow>& rows, int stack, int layer, int row);

} // namespace decode
