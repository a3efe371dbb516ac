// SPDX-License-Identifier: GPL-3.0-or-later
// The non-modal "Protokolldekoder" window: the decoders and the measurements stacked in a splitter,
// placed below the main window, never over its drawing areas where the screen leaves any room.
#pragma once

#include "capture/ShownCapture.h"

#include <QWidget>

class MeasurementsPanel;
class QLabel;
class QSplitter;

namespace window {

class DecoderPanel;

class DecoderWindow : public QWidget {
    Q_OBJECT

public:
    // A window of its own that follows shown; its strip lines up with a digital area stripIndent
    // pixels from the main window's left edge.
    DecoderWindow(QWidget* mainWindow, capture::ShownCapture& shown, int stripIndent);

    QSplitter* Parts = nullptr; // further parts are added here
    DecoderPanel* Decoders = nullptr;
    MeasurementsPanel* Measurements = nullptr;

    // Shows the window, placing it the first time, and brings it to the front.
    void ShowInFront();
    // Where the window was last time, as saveGeometry gave it; placed there instead of below the
    // main window. False, and placed as usual, when it cannot be restored.
    bool RestorePlacement(const QByteArray& geometry);
    // What of the remembered settings was not taken over, one line each, above the parts.
    void ShowSettingsFaults(const QStringList& faults);

    QLabel* SettingsFaults = nullptr;

    // Below this height the window is not worth placing below the main window.
    static constexpr int LeastHeight = 100;

private:
    // Over the markers' range of what the main window shows now.
    void Measure();

    QWidget* MainWindow;
    capture::ShownCapture& Capture;
    bool Placed = false;
};

} // namespace window
