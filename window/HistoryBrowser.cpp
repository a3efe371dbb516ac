// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/HistoryBrowser.h"

#include "window/HistoryModel.h"

#include <QItemSelectionModel>

namespace window {

// Joins the keeper, which stores captures, with the list model and its selection. Keep hands a
// capture to the keeper, whose Kept signal leads to Add and so to a new top row. A change of the
// current row, by a click or by Step, reads that capture back and emits Selected, except while Add
// runs.
HistoryBrowser::HistoryBrowser(const capture::ShownCapture& shown, capture::CaptureHistory history, bool keeping,
                               QObject* parent)
    : QObject(parent), Shown(shown)
{
    // The limit has to be read before the history is moved into the keeper below.
    Model = new HistoryModel(history.Limit(), this);
    Selection = new QItemSelectionModel(Model, this);
    Keeper = new capture::HistoryKeeper(std::move(history), keeping, this);
    connect(Keeper, &capture::HistoryKeeper::Listed, Model, &HistoryModel::SetNotes);
    connect(Keeper, &capture::HistoryKeeper::Kept, this, &HistoryBrowser::Add);
    connect(Keeper, &capture::HistoryKeeper::Cleared, Model, &HistoryModel::Clear);
    connect(Keeper, &capture::HistoryKeeper::KeepFailed, this, &HistoryBrowser::KeepFailed);
    connect(Selection, &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (Following || !current.isValid())
            return;
        // Rows hold only notes, so the capture is read by name; if that gives nothing, Selected is
        // not emitted.
        if (const auto kept = Keeper->History().Read(Model->Note(current.row()).Name))
            emit Selected(*kept);
    });
}

void HistoryBrowser::Keep(const capture::Recording& taken, const QString& source, std::uint8_t mask)
{
    Keeper->Keep(taken, QDateTime::currentDateTime(), source, mask);
}

void HistoryBrowser::Add(const capture::KeptCapture& kept)
{
    // Covers the insertion as well as Choose: when the oldest row drops out and was the current
    // one, the selection moves to another row, which must not be shown as if chosen.
    Following = true;
    Model->AddNewest(capture::NoteOf(kept));
    // A capture just taken is on screen: the list shows it as the one chosen.
    if (kept.Taken == Shown.Whole())
        Choose(0);
    Following = false;
}

void HistoryBrowser::Step(int rows)
{
    const QModelIndex current = Selection->currentIndex();
    // From row 4, a step of -1 chooses row 3. Without a choice the count is ignored and row 0 is
    // taken.
    Choose(current.isValid() ? current.row() + rows : 0);
}

std::optional<capture::KeptCapture> HistoryBrowser::Chosen() const
{
    const QModelIndex current = Selection->currentIndex();
    if (!current.isValid())
        return std::nullopt;
    return Keeper->History().Read(Model->Note(current.row()).Name);
}

void HistoryBrowser::Choose(int row)
{
    // A row outside the list is dropped, not clamped: with 5 rows, a step of 3 from row 3 asks for
    // row 6 and leaves the choice alone. Choosing the current row again emits nothing, as the row
    // does not change.
    if (row >= 0 && row < Model->rowCount())
        Selection->setCurrentIndex(Model->index(row, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

} // namespace window
