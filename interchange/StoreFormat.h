// SPDX-License-Identifier: GPL-3.0-or-later
// Which format a store writes, from the dialog's filter and the name the user gave.
#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringList>

#include <optional>

namespace interchange {

enum class StoreFormat { SamplingFile, Vcd, SigrokSession, Csv, Png };

inline constexpr QLatin1String PngFileFilter("PNG-Bild der Ansicht (*.png)");

// The store dialog's filters, the sampling file first.
QStringList StoreFileFilters();

// An extension of one of our formats (any case) decides over the filter, so "x.vcd" typed under
// the sampling-file filter is a Value Change Dump. Other names are written as the filter says.
StoreFormat StoreFormatFor(const QString& path, const QString& nameFilter);

// The format whose extension the name has (any case), or nothing.
std::optional<StoreFormat> FormatOfExtension(const QString& path);

} // namespace interchange
