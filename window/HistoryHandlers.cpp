// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping every capture in the history, telling once when that fails, and the "Aufnahmen" button.
#include "window/Unit1.h"

#include "window/HistoryBrowser.h"
#include "window/HistoryWindow.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

void TForm1::KeepShown(const QString& source, std::uint8_t mask)
{
    Kept->Keep(Capture.Whole(), source, mask);
}

void TForm1::ShowKept(const capture::KeptCapture& kept)
{
    if (!RunInProgress())
        Capture.SetRecording(kept.Taken);
}

void TForm1::KeepFailed(const QString& reason)
{
    if (KeepFailureTold)
        return;
    KeepFailureTold = true;
    std::fprintf(stderr, "quelvarin: %s: %s\n", qPrintable(Kept->Keeper->History().Folder()), qPrintable(reason));
    // Not modal: a series goes on while the box is shown.
    auto* box = new QMessageBox(
        QMessageBox::Warning, QApplication::applicationDisplayName(),
        QStringLiteral("Aufnahmen werden nicht behalten!\n%1\n%2").arg(Kept->Keeper->History().Folder(), reason),
        QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("KeepFailure"));
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

void TForm1::AufnahmenClick()
{
    if (!Recordings) {
        Recordings = new window::HistoryWindow(this, *Kept);
        AddComparePanel();
    }
    Recordings->ShowInFront();
}
