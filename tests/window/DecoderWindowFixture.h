// SPDX-License-Identifier: GPL-3.0-or-later
// The main window with the demo capture at "1 µs", and what the decoder window tests share.
#pragma once

#include "capture/CaptureState.h"
#include "decode/DecoderStack.h"
#include "window/Unit1.h"

#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace window {
class DecoderPanel;
} // namespace window

namespace testsupport {

capture::SampleArray DemoCapture();
decode::DecoderStack DemoUart(); // CH 0, 100000 baud, ASCII

// What the table shows: its rows, a cell, the text column for the rows of one annotation class
// in the order shown, and the first row of a text.
int ShownRows(const window::DecoderPanel& panel);
QString Cell(const window::DecoderPanel& panel, int row, int column);
QString TableTexts(const window::DecoderPanel& panel, const QString& classId);
int RowOfText(const window::DecoderPanel& panel, const QString& text);

// Runs change and waits until the panel shows a result.
bool WaitForResult(window::DecoderPanel* panel, const std::function<void()>& change);

class DecoderWindowFixture : public QObject {
protected:
    // From the test's initTestCase, init and cleanup.
    void PrepareProcess();
    void OpenMainWindow();
    void CloseMainWindow();

    // Opens the decoder window with "Dekoder" and waits for its list of decoders.
    window::DecoderPanel* OpenPanel();
    // What taking over an acquisition does.
    void NewCapture(const capture::SampleArray& samples);

    QTemporaryDir config_;
    std::unique_ptr<TForm1> form_;
};

} // namespace testsupport
