// SPDX-License-Identifier: GPL-3.0-or-later
// Every key the program answers to besides typing, in one list: F1 shows it, and the tests hold
// each window's shortcuts to it. A window that gains a key adds its line here.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include <vector>

namespace window {

// Where a key acts: a window's shortcuts act wherever its focus is; the others only in their control.
enum class KeyPlace { MainWindow, DecoderWindow, ScrollBar, MaskField };

struct KeyLine {
    KeyPlace place;
    // The shortcuts behind the line; none for a control's own keys, which the control handles.
    QList<QKeySequence> keys;
    QString keysText; // as the user reads them: "Strg+S"
    QString what;
};

const std::vector<KeyLine>& KeyLines();

// The lines as the F1 box shows them: a table per place, in the list's order.
QString KeyListHtml();

} // namespace window
