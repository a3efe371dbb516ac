// SPDX-License-Identifier: GPL-3.0-or-later
// The "Dekoder" button, and the decoder window's stacks and place kept from one session to the next.
#include "window/Unit1.h"

#include "window/DecoderPanel.h"
#include "window/DecoderWindow.h"
#include "window/Remembered.h"

#include <QCloseEvent>

#include <cstdio>

void TForm1::DekoderClick()
{
    // Made on first use, so that the decoder library starts only when it is needed.
    if (!Decoder) {
        Decoder = new window::DecoderWindow(this, Capture, DigitalAreaLeft);
        Decoder->RestorePlacement(window::RememberedDecoderWindow().geometry);
        window::DecoderPanel* panel = Decoder->Decoders;
        // The stacks are read once the decoders they name are known.
        connect(panel, &window::DecoderPanel::DecodersListed, this, &TForm1::RestoreStacks, Qt::SingleShotConnection);
        // Written anew, the file no longer holds the lines that were not taken over.
        connect(panel, &window::DecoderPanel::StacksEdited, this, [this, panel] {
            window::RememberStacks(panel->Config());
            Decoder->ShowSettingsFaults({});
        });
    }
    Decoder->ShowInFront();
}

void TForm1::RestoreStacks()
{
    const window::RememberedStacks remembered = window::ReadRememberedStacks(decode::FindDecoder);
    for (const QString& fault : remembered.faults)
        std::fprintf(stderr, "quelvarin: %s: %s\n", qPrintable(window::SettingsPath()), qPrintable(fault));
    Decoder->ShowSettingsFaults(remembered.faults);
    if (!remembered.config.empty())
        Decoder->Decoders->SetConfig(remembered.config);
}

void TForm1::RestoreWindows()
{
    if (const std::optional<QString> refusal = window::SettingsRefusal())
        std::fprintf(stderr, "quelvarin: %s\n", qPrintable(*refusal));
    // Once the main window is up, which the decoder window is placed by.
    if (window::RememberedDecoderWindow().open)
        QMetaObject::invokeMethod(this, &TForm1::DekoderClick, Qt::QueuedConnection);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (Decoder)
        window::RememberDecoderWindow({Decoder->isVisible(), Decoder->saveGeometry()});
    else
        window::RememberDecoderWindow({false, window::RememberedDecoderWindow().geometry});
    QWidget::closeEvent(event);
}
