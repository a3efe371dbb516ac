// SPDX-License-Identifier: GPL-3.0-or-later
#include "interchange/StoreFormat.h"

#include "capture/SamplingFile.h"
#include "interchange/CsvExport.h"
#include "interchange/SigrokSession.h"
#include "interchange/VcdExport.h"

#include <QFileInfo>

#include <array>

namespace interchange {
namespace {

// Keeps the file formats in one table that ties each to its dialog filter and extension. The
// functions below all search or list this table, so a new format needs only an entry here and a
// larger array size.
struct FormatEntry {
    StoreFormat format;
    QLatin1String filter;
    QLatin1String extension;
};

// The order here is the order in which StoreFileFilters lists the filters.
constexpr std::array<FormatEntry, 5> Formats{{
    {StoreFormat::SamplingFile, capture::SamplingFileFilter, QLatin1String("dat")},
    {StoreFormat::Vcd, VcdFileFilter, QLatin1String("vcd")},
    {StoreFormat::SigrokSession, SigrokSessionFilter, QLatin1String("sr")},
    {StoreFormat::Csv, CsvFileFilter, QLatin1String("csv")},
    {StoreFormat::Png, PngFileFilter, QLatin1String("png")},
}};

} // namespace

QStringList StoreFileFilters()
{
    QStringList filters;
    for (const FormatEntry& entry : Formats)
        filters << entry.filter;
    return filters;
}

std::optional<StoreFormat> FormatOfExtension(const QString& path)
{
    // suffix() is the part after the last dot, so "run.old.VCD" gives Vcd; a path without one
    // matches no entry.
    const QString extension = QFileInfo(path).suffix();
    for (const FormatEntry& entry : Formats)
        if (extension.compare(entry.extension, Qt::CaseInsensitive) == 0)
            return entry.format;
    return std::nullopt;
}

StoreFormat StoreFormatFor(const QString& path, const QString& nameFilter)
{
    // A typed extension outranks the chosen filter: "a.csv" under the VCD filter is stored as Csv.
    // The filter decides only when the extension is absent or unknown.
    if (const auto typed = FormatOfExtension(path))
        return *typed;
    for (const FormatEntry& entry : Formats)
        if (nameFilter == entry.filter)
            return entry.format;
    return StoreFormat::SamplingFile;
}

} // namespace interchange
