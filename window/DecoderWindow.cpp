// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/DecoderWindow.h"

#include "platform/PaintBox.h"
#include "window/AnnotationStrip.h"
#include "window/DecoderPanel.h"
#include "window/MeasurementsPanel.h"
#include "window/Unit1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

namespace window {

DecoderWindow::DecoderWindow(TForm1* form) : QWidget(form, Qt::Window), Form(form)
{
    setObjectName(QStringLiteral("DecoderWindow"));
    setWindowTitle(QStringLiteral("Protokolldekoder"));
    setAttribute(Qt::WA_QuitOnClose, false); // closing the main window still ends the program
    Parts = new QSplitter(Qt::Vertical, this);
    Decoders = new DecoderPanel(form, Parts);
    Parts->addWidget(Decoders);
    Measurements = new MeasurementsPanel(Parts);
    Parts->addWidget(Measurements);
    // Every change of capture, view, markers, zoom or rate ends in DrawCapture.
    connect(form, &TForm1::CaptureDrawn, this, &DecoderWindow::Measure);
    Measure();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Parts);
    // Wide enough for the strip and its row names beside the digital area's columns.
    resize(std::max(form->width(), form->PaintBox1->x() + Decoders->Strip->width() + 24),
           440 + Measurements->sizeHint().height());
}

void DecoderWindow::Measure()
{
    const capture::CaptureState& shown = Form->Capture;
    Measurements->ShowMeasurements({shown.Samples, shown.Marker1X, shown.Marker2X, shown.ViewStart,
                                    Form->ZoomX4->isChecked(), Form->SampleRate->currentIndex(), shown.TriggerPos});
}

void DecoderWindow::ShowInFront()
{
    if (!Placed) {
        PlaceBelow(*Form);
        Placed = true;
    }
    show();
    raise();
    activateWindow();
}

void DecoderWindow::PlaceBelow(const QWidget& mainWindow)
{
    const QScreen* screen = mainWindow.screen() ? mainWindow.screen() : QGuiApplication::primaryScreen();
    const QRect main = mainWindow.frameGeometry();
    QPoint place(main.left(), main.bottom() + 1);
    if (screen) {
        // As far down as the screen leaves room for, never above its top; the left edge stays with
        // the main window's, so the strip keeps its columns, and the width gives way instead.
        const QRect free = screen->availableGeometry();
        place.setX(std::clamp(place.x(), free.left(), free.right()));
        resize(std::min(width(), free.right() + 1 - place.x()), height());
        const int frameHeight = std::max(frameGeometry().height(), height());
        place.setY(std::max(free.top(), std::min(place.y(), free.bottom() + 1 - frameHeight)));
    }
    move(place);
}

} // namespace window
