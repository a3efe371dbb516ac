// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows-1252 code page, single-byte text to Unicode, as Windows converts it.
#pragma once

#include <QByteArrayView>
#include <QChar>
#include <QString>

#include <cstdint>

namespace platform {

// The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) give the C1
// control of the same value.
QChar Cp1252ToUnicode(std::uint8_t byte);

QString FromCp1252(QByteArrayView text);

} // namespace platform
