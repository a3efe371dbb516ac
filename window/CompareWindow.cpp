// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison's panel as a window of the main window's own.
#include "window/Unit1.h"

#include "window/ComparePanel.h"

window::ComparePanel* TForm1::CompareWindow()
{
    if (!Compare) {
        Compare = new window::ComparePanel(Capture, Comparison, this);
        Compare->setWindowFlag(Qt::Window);
        Compare->setWindowTitle(QStringLiteral("Vergleich"));
    }
    return Compare;
}
