// SPDX-License-Identifier: GPL-3.0-or-later
// The nine read-out texts in field order, as the read-out tests compare them.
#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QTest>

namespace testdisplay {

inline const QString Us = QStringLiteral(" \u00B5s");

// freq is empty where there is none to show.
struct Fields {
    QString c1Time, c2Time, deltaTime, tPos, c1Byte, c2Byte, c1Chr, c2Chr, freq;
    bool operator==(const Fields&) const = default;
};

} // namespace testdisplay

Q_DECLARE_METATYPE(testdisplay::Fields)

namespace QTest {
template <>
inline char* toString(const testdisplay::Fields& f)
{
    return qstrdup(QStringList{f.c1Time, f.c2Time, f.deltaTime, f.tPos, f.c1Byte, f.c2Byte, f.c1Chr, f.c2Chr, f.freq}
                       .join(QStringLiteral(" | "))
                       .toUtf8()
                       .constData());
}
} // namespace QTest
