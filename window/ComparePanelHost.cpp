// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison's panel beside the list of the Aufnahmen window; the capture chosen there is
// what "Als Referenz" takes.
#include "window/Unit1.h"

#include "window/ComparePanel.h"
#include "window/HistoryBrowser.h"
#include "window/HistoryWindow.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>

void TForm1::AddComparePanel()
{
    // Scrolled where the room below the main window is lower than the panel (a 768-pixel screen).
    auto* scrolled = new QScrollArea;
    scrolled->setObjectName(QStringLiteral("CompareScroll"));
    scrolled->setFrameShape(QFrame::NoFrame);
    scrolled->setWidgetResizable(true);
    scrolled->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Recordings->Parts->addWidget(scrolled);
    Compare = new window::ComparePanel(Capture, Comparison);
    scrolled->setWidget(Compare);
    // Measured in the window's font and style, which the panel has only from here on.
    Compare->ensurePolished();
    scrolled->setMinimumWidth(Compare->minimumSizeHint().width() + scrolled->verticalScrollBar()->sizeHint().width());
    Recordings->Parts->setStretchFactor(0, 1);
    Recordings->Parts->setStretchFactor(1, 0);
    Recordings->resize(Recordings->width() + scrolled->minimumWidth(), Recordings->height());
    if (const auto chosen = Kept->Chosen())
        Compare->SetCandidate(chosen->Taken);
    connect(Kept, &window::HistoryBrowser::Selected, Compare,
            [this](const capture::KeptCapture& kept) { Compare->SetCandidate(kept.Taken); });
    // The list chooses a capture just kept by itself when it is the one shown, without Selected.
    connect(Kept->Keeper, &capture::HistoryKeeper::Kept, Compare, [this](const capture::KeptCapture& kept) {
        if (kept.Taken == Capture.Whole())
            Compare->SetCandidate(kept.Taken);
    });
}
