// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/DecoderCatalog.h"

#include <algorithm>
#include <mutex>

namespace decode {
namespace {

// Holds the decoder list the process shares and answers questions about its rows and stacking.
// SetInstalledDecoders fills it once, sorted; InstalledDecoders hands it out without taking the
// lock, so readers must wait until it is set. FindDecoder relies on its order.
std::mutex CatalogMutex;
std::vector<DecoderInfo> Catalog;
bool CatalogSet = false;

} // namespace

int DecoderInfo::RowCount() const
{
    return rows.empty() ? int(annotationClasses.size()) : int(rows.size());
}

// The first row that lists the class wins: with rows {0, 1} and {1, 2}, class 1 gives 0 and class
// 2 gives 1. A class in no row also gives 0.
int DecoderInfo::RowOfClass(int annotationClass) const
{
    if (rows.empty())
        return annotationClass;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto& classes = rows[r].classes;
        if (std::find(classes.begin(), classes.end(), annotationClass) != classes.end())
            return int(r);
    }
    return 0;
}

QString DecoderInfo::RowDescription(int row) const
{
    if (row < 0 || row >= RowCount())
        return {};
    if (rows.empty())
        return annotationDescriptions.value(row);
    return rows[std::size_t(row)].description;
}

const std::vector<DecoderInfo>& InstalledDecoders()
{
    return Catalog;
}

void SetInstalledDecoders(std::vector<DecoderInfo> decoders)
{
    const std::lock_guard lock(CatalogMutex);
    if (CatalogSet)
        return;
    // FindDecoder's binary search needs this order.
    std::sort(decoders.begin(), decoders.end(), [](const DecoderInfo& a, const DecoderInfo& b) { return a.id < b.id; });
    Catalog = std::move(decoders);
    CatalogSet = true;
}

// The pointer leads into the catalog, which does not change once set.
const DecoderInfo* FindDecoder(const QString& id)
{
    const auto& decoders = InstalledDecoders();
    const auto found = std::lower_bound(decoders.begin(), decoders.end(), id,
                                        [](const DecoderInfo& d, const QString& key) { return d.id < key; });
    return found != decoders.end() && found->id == id ? &*found : nullptr;
}

bool CanStack(const DecoderInfo& lower, const DecoderInfo& upper)
{
    return std::any_of(lower.outputs.begin(), lower.outputs.end(),
                       [&](const QString& output) { return upper.inputs.contains(output); });
}

} // namespace decode
