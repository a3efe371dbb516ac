// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/DecoderWindow.h"

#include "display/ViewGeometry.h"
#include "measure/MeasureRange.h"
#include "window/AnnotationStrip.h"
#include "window/DecoderPanel.h"
#include "window/MeasurementsPanel.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

namespace window {

DecoderWindow::DecoderWindow(QWidget* mainWindow, capture::ShownCapture& shown, int stripIndent)
    : QWidget(mainWindow, Qt::Window), MainWindow(mainWindow), Capture(shown)
{
    setObjectName(QStringLiteral("DecoderWindow"));
    setWindowTitle(QStringLiteral("Protokolldekoder"));
    setAttribute(Qt::WA_QuitOnClose, false); // closing the main window still ends the program
    Parts = new QSplitter(Qt::Vertical, this);
    Decoders = new DecoderPanel(Capture, stripIndent, Parts);
    Parts->addWidget(Decoders);
    Measurements = new MeasurementsPanel(Parts);
    Parts->addWidget(Measurements);
    connect(&Capture, &capture::ShownCapture::Changed, this, &DecoderWindow::Measure);
    Measure();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Parts);
    // Wide enough for the strip and its row names beside the digital area's columns.
    resize(std::max(mainWindow->width(), stripIndent + Decoders->Strip->width() + 24),
           440 + Measurements->sizeHint().height());
}

void DecoderWindow::Measure()
{
    // The samples under the markers, as the read-outs find them.
    const auto underMarker = [&](int x) {
        return display::SampleAtColumn(Capture.ViewStart(), display::PixelsPerSample(Capture.Zoom()), x);
    };
    Measurements->ShowMeasurements(
        Capture.Samples(),
        measure::RangeBetweenMarkers(underMarker(Capture.Marker1X()), underMarker(Capture.Marker2X())),
        Capture.RateIndex(), Capture.TriggerPos());
}

void DecoderWindow::ShowInFront()
{
    if (!Placed) {
        PlaceBelow(*MainWindow);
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
