// SPDX-License-Identifier: GPL-3.0-or-later
// The trigger-mask field: only binary digits are kept.
#include "window/Unit1.h"

#include "link/MaskTextToByte.h"
#include "platform/MaskEdit.h"

#include <QApplication>
#include <QMessageBox>

void TForm1::TriggerMaskEnter()
{
    // The displayed text keeps empty places, so each digit stays at its channel.
    SavedTriggerMask = TriggerMask->displayText().left(capture::ChannelCount);
}

void TForm1::TriggerMaskExit()
{
    if (!IsBinaryText(TriggerMask->displayText()))
        TriggerMask->setText(SavedTriggerMask);
}

bool TForm1::TriggerMaskPassesExitChecks()
{
    if (!TriggerMask->RunOwnCheck())
        return false;
    if (IsBinaryText(TriggerMask->displayText()))
        return true;
    TriggerMask->setText(SavedTriggerMask);
    TriggerMask->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TForm1::IsBinaryText(const QString& text)
{
    // Only the first eight places are looked at; the field always gives eight.
    const bool binary = devlink::IsBinaryMaskText(text.left(capture::ChannelCount));
    if (!binary) {
        QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), QStringLiteral("kein Binärwert!"),
                        QMessageBox::Ok, this);
        box.exec();
        activateWindow(); // not every platform hands the activation back to the box's owner
    }
    return binary;
}
