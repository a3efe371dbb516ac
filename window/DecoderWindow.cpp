// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/DecoderWindow.h"

#include "display/ViewGeometry.h"
#include "measure/MeasureRange.h"
#include "window/AnnotationStrip.h"
#include "window/DecoderPanel.h"
#include "window/MeasurementsPanel.h"
#include "window/WindowPlacement.h"

#include <QLabel>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

namespace window {

// Builds the window from the decoder panel and the measurements panel, stacked in a splitter
// inside a scroll area, and keeps the measurements up to date. Each change of the shown capture
// runs Measure, which reads samples, markers, rate and trigger afresh from the capture and hands
// them to the measurements panel. The window keeps only references to the capture and the main
// window, so both must outlive it. RestorePlacement and ShowInFront share the Placed flag, so a
// saved position has to be restored before the first show to take the place of the usual one.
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
    // Fills the panel at once, since Changed only comes with the next change. The measurements
    // panel must exist by now, and its size hint is read further down for the window's height.
    Measure();
    // Where the screen leaves less room than the parts want, they keep their least size and scroll.
    auto* area = new QScrollArea(this);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(Parts);
    SettingsFaults = new QLabel(this);
    SettingsFaults->setObjectName(QStringLiteral("SettingsFaults"));
    SettingsFaults->setWordWrap(true);
    // Selectable, so that the messages can be copied.
    SettingsFaults->setTextInteractionFlags(Qt::TextSelectableByMouse);
    SettingsFaults->setContentsMargins(6, 4, 6, 4);
    SettingsFaults->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Outside the scroll area, so the messages stay in sight while the parts scroll.
    layout->addWidget(SettingsFaults);
    layout->addWidget(area);
    // Wide enough for the strip and its row names beside the digital area's columns.
    resize(std::max(mainWindow->width(), stripIndent + Decoders->Strip->width() + 24),
           440 + Measurements->sizeHint().height());
}

// The markers are held as screen columns, not as samples. Scrolling or zooming therefore moves the
// measured range even while the markers stay where they are, and Measure has to run on view
// changes too, not just on new samples.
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

bool DecoderWindow::RestorePlacement(const QByteArray& geometry)
{
    // Empty means nothing was saved; restoreGeometry returns false for data it cannot read. In
    // both cases Placed stays as it was.
    if (geometry.isEmpty() || !restoreGeometry(geometry))
        return false;
    Placed = true;
    return true;
}

void DecoderWindow::ShowSettingsFaults(const QStringList& faults)
{
    SettingsFaults->setText(QStringLiteral("Aus quelvarin.conf nicht übernommen:\n") + faults.join(u'\n'));
    // An empty list hides the label again, so a later call without faults takes back an earlier
    // message.
    SettingsFaults->setVisible(!faults.isEmpty());
}

void DecoderWindow::ShowInFront()
{
    ShowInFrontBelowMainWindow(*this, *MainWindow, LeastHeight, Placed);
}

} // namespace window
