// SPDX-License-Identifier: GPL-3.0-or-later
// Closes every modal dialog that opens while it lives and keeps what each said, so a box nobody
// expected shows up as a difference in the list instead of waiting for a click that never comes.
#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

namespace testsupport {

class MessageLog : public QObject {
public:
    MessageLog();

    // The text of each message box, in the order they opened; another dialog by its class name.
    const QStringList& Texts() const { return texts_; }

private:
    void CloseOpenDialogs();

    QTimer poll_;
    QStringList texts_;
};

} // namespace testsupport
