// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/StripRows.h"

#include "decode/DecoderCatalog.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace decode {
namespace {

using RowKey = std::tuple<int, int, int>;

// The row description is looked up by decoder, but the label begins with instance, so two
// instances of one decoder stay distinguishable. Without a description the instance name stands
// alone.
QString Label(const QString& instance, const QString& decoder, int row)
{
    const DecoderInfo* info = FindDecoder(decoder);
    const QString name = info ? info->RowDescription(row) : QString();
    return name.isEmpty() ? instance : instance + QStringLiteral(": ") + name;
}

} // namespace

std::vector<StripRow> StripRows(const DecodeResult& result, const InstanceNameList& names)
{
    // A row that holds only an error is named by its decoder alone.
    std::map<RowKey, QString> labels;
    // Annotations are entered before errors because emplace never replaces: a described row 0
    // keeps its label when the same layer also has an error.
    for (const Annotation& a : result.annotations)
        labels.emplace(RowKey{a.stack, a.layer, a.row},
                       Label(InstanceName(names, a.stack, a.layer, a.decoder), a.decoder, a.row));
    for (const DecodeError& e : result.errors)
        labels.emplace(RowKey{e.stack, e.layer, 0}, InstanceName(names, e.stack, e.layer, e.decoder));
    // Taken in the map's key order: by stack, then layer, then row.
    std::vector<StripRow> rows;
    for (const auto& [key, label] : labels)
        rows.push_back({std::get<0>(key), std::get<1>(key), std::get<2>(key), label});
    return rows;
}

int StripRowIndex(const std::vector<StripRow>& rows, int stack, int layer, int row)
{
    // A linear search comparing all three numbers, so rows need not be sorted.
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const StripRow& r) {
        return std::tie(r.stack, r.layer, r.row) == std::tie(stack, layer, row);
    });
    return found == rows.end() ? -1 : int(found - rows.begin());
}

} // namespace decode
