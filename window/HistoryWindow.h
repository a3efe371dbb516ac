// SPDX-License-Identifier: GPL-3.0-or-later
// The non-modal "Aufnahmen" window: the history's captures, newest first, one of which may be
// chosen to be shown; placed below the main window, never over its drawing areas.
#pragma once

#include <QWidget>

class QPushButton;
class QSplitter;
class QTableView;

namespace window {

class HistoryBrowser;

class HistoryWindow : public QWidget {
    Q_OBJECT

public:
    HistoryWindow(QWidget* mainWindow, HistoryBrowser& browser);

    // The list, and beside it whatever else follows the capture chosen (HistoryBrowser::Selected).
    QSplitter* Parts = nullptr;
    QTableView* List = nullptr;
    QPushButton* Leeren = nullptr;

    // Shows the window, placing it the first time, and brings it to the front.
    void ShowInFront();

    static constexpr int LeastHeight = 120;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ClearAfterQuestion();

    QWidget* MainWindow;
    HistoryBrowser& Browser;
    bool Placed = false;
};

} // namespace window
