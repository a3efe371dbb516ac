// SPDX-License-Identifier: GPL-3.0-or-later
// The acquisition run started by the Start button, and what happens when the line is lost.
#include "window/Unit1.h"

#include "link/AcquisitionRun.h"
#include "link/MaskTextToByte.h"
#include "link/RS232.h"
#include "platform/Colours.h"
#include "platform/MaskEdit.h"
#include "platform/Shape.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QToolButton>

#include <cstdio>

void TForm1::StartsamplingClick()
{
    if (Run) {
        Series = false;
        EndRun(); // abandoned: the capture shown stays
        return;
    }
    Series = Wiederholen->isChecked();
    BeginRun();
}

void TForm1::BeginRun()
{
    if (!Link->PortHandle() || !TriggerMaskPassesExitChecks()) {
        Series = false;
        return;
    }

    Run = new devlink::AcquisitionRun(*Link, this);
    connect(Run, &devlink::AcquisitionRun::RequestSent, this, [this] { LED1->SetBrushColor(platform::Lime); });
    connect(Run, &devlink::AcquisitionRun::FirstByteArrived, this, [this] { LED1->SetBrushColor(platform::Red); });
    connect(Run, &devlink::AcquisitionRun::Finished, this, &TForm1::TakeOverCapture);
    BtnLoad->setEnabled(false);
    BtnPort->setEnabled(false);

    // The field's positions as shown: a blank one must not shift the digits after it.
    const auto rateIndex = static_cast<std::uint8_t>(Capture.RateIndex() & 0xFF);
    const bool justEnded = LastRunEnded.isValid() && LastRunEnded.elapsed() < Link->ReadTimeoutMs();
    RequestedMask = devlink::MaskTextToByte(TriggerMask->displayText());
    Run->Begin(rateIndex, RequestedMask, AnswerMayStillArrive || justEnded);
}

void TForm1::TakeOverCapture(std::int32_t triggerPos, const capture::SampleArray& samples, int missingBytes)
{
    EndRun();
    if (missingBytes > 0)
        Series = false;
    // The rate stays as the list shows it now.
    Capture.SetRecording({samples, triggerPos, Capture.RateIndex(), missingBytes});
    KeepShown(PortText, RequestedMask);
    if (missingBytes > 0)
        QMessageBox::warning(this, QApplication::applicationDisplayName(),
                             QStringLiteral("Unvollständige Antwort: %1 von %2 Bytes fehlen!")
                                 .arg(missingBytes)
                                 .arg(devlink::AnswerLength));
    // Unchecked while this capture came in, the box ends the series here, as does a capture
    // that differs from the reference where that is to stop it. The next request waits for a
    // quiet line, as any request this soon after a run does.
    Series = Series && Wiederholen->isChecked() && !Comparison.StopsSeries();
    if (Series)
        BeginRun();
}

void TForm1::EndRun()
{
    AnswerMayStillArrive = Run->LineBusy();
    LastRunEnded.start();
    // Later, not now: this may run inside one of the run's own signals.
    Run->Abandon();
    Run->deleteLater();
    Run = nullptr;
    LED1->SetBrushColor(platform::Olive);
    BtnLoad->setEnabled(true);
    BtnPort->setEnabled(true);
}

void TForm1::LineLost()
{
    Series = false;
    if (Run)
        EndRun();
    Link->ClosePort();
    const QString reason = Link->PortAndDevice() + QStringLiteral(": Verbindung unterbrochen");
    std::fprintf(stderr, "quelvarin: %s\n", qPrintable(reason));
    LinkDown(reason);
    QMessageBox::warning(this, QApplication::applicationDisplayName(),
                         QStringLiteral("Verbindung zum Gerät unterbrochen!"));
}
