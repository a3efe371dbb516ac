// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/MessageLog.h"

#include <QApplication>
#include <QMessageBox>

namespace testsupport {

MessageLog::MessageLog()
{
    // The timer also runs inside a box's own event loop, so the box that started it is closed too.
    connect(&poll_, &QTimer::timeout, this, &MessageLog::CloseOpenDialogs);
    poll_.start(5);
}

void MessageLog::CloseOpenDialogs()
{
    QDialog* last = nullptr; // one that will not close is not asked again and again
    while (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        if (dialog == last)
            return;
        last = dialog;
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            texts_.append(box->text());
            box->accept();
        } else {
            texts_.append(QString::fromLatin1(dialog->metaObject()->className()));
            dialog->reject();
        }
    }
}

} // namespace testsupport
