// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping turned on, into a history of the test's own, for as long as the object lives.
#pragma once

#include <QString>
#include <QtGlobal>

namespace testsupport {

class KeptHere {
public:
    explicit KeptHere(const QString& dataHome)
    {
        qputenv("XDG_DATA_HOME", dataHome.toLocal8Bit());
        qputenv("QUELVARIN_KEEP", "1");
    }
    ~KeptHere()
    {
        qputenv("QUELVARIN_KEEP", "0");
        qunsetenv("XDG_DATA_HOME");
    }
    KeptHere(const KeptHere&) = delete;
    KeptHere& operator=(const KeptHere&) = delete;
};

} // namespace testsupport
