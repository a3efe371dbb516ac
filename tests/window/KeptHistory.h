// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping turned on, into a history of the test's own, for as long as the object lives.
#pragma once

#include <QByteArray>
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
    // The data folder as it was, and keeping off unless it was asked for before: later tests keep
    // nothing in the user's own folder.
    ~KeptHere()
    {
        qputenv("QUELVARIN_KEEP", keep_.isNull() ? QByteArray("0") : keep_);
        if (dataHome_.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", dataHome_);
    }
    KeptHere(const KeptHere&) = delete;
    KeptHere& operator=(const KeptHere&) = delete;

private:
    const QByteArray keep_ = qgetenv("QUELVARIN_KEEP");
    const QByteArray dataHome_ = qgetenv("XDG_DATA_HOME");
};

} // namespace testsupport
