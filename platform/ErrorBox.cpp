// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {

void ShowIoError(QWidget* parent, const IoError& error)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), IoErrorMessage(error),
                    QMessageBox::Ok, parent);
    box.exec();
}

} // namespace platform
