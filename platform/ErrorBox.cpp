// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {

void ShowIoError(QWidget* parent, const IoError& error)
{
    ShowErrorText(parent, IoErrorMessage(error));
}

void ShowErrorText(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text, QMessageBox::Ok, parent);
    // exec() runs its own event loop and returns once the box is closed, so callers go on only
    // after that.
    box.exec();
}

} // namespace platform
