// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/HistoryWindow.h"

#include "window/HistoryBrowser.h"
#include "window/HistoryModel.h"
#include "window/WindowPlacement.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace window {

// Shows the browser's captures in a table, with a button that deletes them all. The table uses the
// browser's own model and selection, so a click and HistoryBrowser::Step change the same current
// row, and the browser does the reading back. The window holds no captures itself and refers to
// the browser and the main window, which must outlive it. Its event filter keeps the list from
// choosing a capture merely by taking the focus.
HistoryWindow::HistoryWindow(QWidget* mainWindow, HistoryBrowser& browser)
    : QWidget(mainWindow, Qt::Window), MainWindow(mainWindow), Browser(browser)
{
    setObjectName(QStringLiteral("HistoryWindow"));
    setWindowTitle(QStringLiteral("Aufnahmen"));
    setAttribute(Qt::WA_QuitOnClose, false); // closing the main window still ends the program

    // Created without a parent; the splitter takes it over in addWidget, as the layouts below do
    // with the splitter and the button.
    List = new QTableView;
    List->setObjectName(QStringLiteral("HistoryList"));
    List->setModel(Browser.Model);
    // Has to follow setModel, which gives the view a new selection model of its own and would
    // replace this one.
    List->setSelectionModel(Browser.Selection);
    List->setSelectionBehavior(QAbstractItemView::SelectRows);
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List->setWordWrap(false);
    List->verticalHeader()->hide();
    // Compact rows of one line; fixed sizes, so a thousand rows cost nothing to lay out.
    List->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // With a font 16 pixels high, a row is 20 pixels high.
    List->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    // Widths come from a sample text in the window's font plus 16 pixels of room, so they follow
    // the font size: a sample 120 pixels wide gives a column of 136.
    const auto width = [this](const QString& sample) { return fontMetrics().horizontalAdvance(sample) + 16; };
    List->setColumnWidth(HistoryModel::TimeColumn, width(QStringLiteral("00.00.0000 00:00:00")));
    List->setColumnWidth(HistoryModel::RateColumn, width(QStringLiteral("Abtastrate")));
    List->setColumnWidth(HistoryModel::TriggerColumn, width(QStringLiteral("Trigger -00000")));
    List->setColumnWidth(HistoryModel::SourceColumn, width(QStringLiteral("COM6:19200,N,8,1")));
    // The last column, for missing bytes, fills the remaining width, which is why it gets no width
    // above.
    List->horizontalHeader()->setStretchLastSection(true);
    // A new top row pushes the chosen one down; scrolling to it keeps it in sight. Without a
    // choice the list stays where it is.
    connect(Browser.Model, &QAbstractItemModel::rowsInserted, List, [this] {
        if (Browser.Selection->currentIndex().isValid())
            List->scrollTo(Browser.Selection->currentIndex());
    });
    // Step can choose a row that is scrolled out of view, so the list follows each change of the
    // current row.
    connect(Browser.Selection, &QItemSelectionModel::currentRowChanged, List,
            [this](const QModelIndex& current) { List->scrollTo(current); });
    List->installEventFilter(this);

    Parts = new QSplitter(Qt::Horizontal);
    Parts->addWidget(List);
    Parts->setChildrenCollapsible(false);

    Leeren = new QPushButton(QStringLiteral("Leeren"));
    Leeren->setObjectName(QStringLiteral("Leeren"));
    Leeren->setToolTip(QStringLiteral("Alle Aufnahmen löschen"));
    connect(Leeren, &QPushButton::clicked, this, &HistoryWindow::ClearAfterQuestion);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Leeren);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(Parts, 1);
    layout->addLayout(buttons);
    resize(760, 320);
}

bool HistoryWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A view taking the focus with no current row makes its first row current, which would show
    // that capture unasked. Telling the view there is no current row, just before, keeps it so.
    if (watched == List && event->type() == QEvent::FocusIn && !List->currentIndex().isValid())
        List->setCurrentIndex(QModelIndex());
    // The base class lets the event through, so the list still gets its focus after the step
    // above.
    return QWidget::eventFilter(watched, event);
}

void HistoryWindow::ShowInFront()
{
    ShowInFrontBelowMainWindow(*this, *MainWindow, LeastHeight, Placed);
}

// Asks first, then clears through the keeper and not the model. The rows go when the keeper
// reports Cleared, so the list empties only with the history itself.
void HistoryWindow::ClearAfterQuestion()
{
    const int count = Browser.Model->rowCount();
    // "Nein" is the default button, so Return pressed by habit deletes nothing; closing the box
    // counts as no as well.
    if (QMessageBox::question(this, QApplication::applicationDisplayName(),
                              QStringLiteral("Alle %1 Aufnahmen löschen?").arg(count),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes)
        Browser.Keeper->Clear();
}

} // namespace window
