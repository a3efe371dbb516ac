// SPDX-License-Identifier: GPL-3.0-or-later
// The history's captures as rows, newest first: time, rate, trigger position, source, and what is
// missing from an incomplete one.
#pragma once

#include "capture/CaptureHistory.h"

#include <QAbstractTableModel>

namespace window {

class HistoryModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { TimeColumn, RateColumn, TriggerColumn, SourceColumn, MissingColumn, ColumnCount };

    explicit HistoryModel(int limit, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const capture::KeptNote& Note(int row) const { return Notes[row]; }
    void SetNotes(const QList<capture::KeptNote>& notes);
    // The newest goes on top; the oldest beyond the limit go, as they do on the disk.
    void AddNewest(const capture::KeptNote& note);
    void Clear();

private:
    QList<capture::KeptNote> Notes;
    int Limit;
};

} // namespace window
