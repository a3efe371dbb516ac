// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/HistoryModel.h"

#include "capture/SampleRates.h"

#include <QBrush>
#include <QColor>

namespace window {

// Holds the notes of the kept captures for table views, at most Limit of them with row 0 the
// newest. SetNotes replaces the list, AddNewest puts one on top and trims the end, and Clear
// empties it. Each change is wrapped in Qt's begin and end calls, so that views and the selection
// follow it. Reading goes through data and headerData, which turn a note's fields into texts by
// column.
HistoryModel::HistoryModel(int limit, QObject* parent) : QAbstractTableModel(parent), Limit(limit) {}

int HistoryModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(Notes.size());
}

int HistoryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= Notes.size())
        return {};
    const capture::KeptNote& note = Notes[index.row()];
    if (role == Qt::ForegroundRole && index.column() == MissingColumn)
        return QBrush(QColor(Qt::red));
    if (role == Qt::ToolTipRole && index.column() == SourceColumn)
        return note.Source;
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case TimeColumn: return note.Time.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    case RateColumn: return capture::SampleRateText(note.RateIndex);
    case TriggerColumn: return note.TriggerPos;
    case SourceColumn: return note.Source;
    case MissingColumn:
        // With 12 bytes missing the cell reads "unvollständig: 12 Bytes fehlen"; a complete
        // capture leaves it empty.
        return note.MissingBytes > 0 ? QStringLiteral("unvollständig: %1 Bytes fehlen").arg(note.MissingBytes)
                                     : QString();
    default: return {};
    }
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and roles other than the text are left to Qt's defaults.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The titles stand in the order of the Column enum; a new column needs its title at the same
    // place.
    static const QString Titles[ColumnCount] = {QStringLiteral("Zeit"), QStringLiteral("Abtastrate"),
                                                QStringLiteral("Trigger"), QStringLiteral("Quelle"),
                                                QStringLiteral("Vollständig")};
    return section >= 0 && section < ColumnCount ? Titles[section] : QVariant();
}

void HistoryModel::SetNotes(const QList<capture::KeptNote>& notes)
{
    beginResetModel();
    // Keeps the front of the list, so the notes must come newest first or the wrong ones are cut.
    Notes = notes.mid(0, Limit);
    endResetModel();
}

void HistoryModel::AddNewest(const capture::KeptNote& note)
{
    beginInsertRows({}, 0, 0);
    Notes.prepend(note);
    endInsertRows();
    if (Notes.size() > Limit) {
        // Rows are numbered from 0, so those from Limit on are too many: with a limit of 100 and
        // 101 notes, row 100 alone goes. The removal is announced apart from the insertion, as
        // each pair of calls describes one change.
        beginRemoveRows({}, Limit, static_cast<int>(Notes.size()) - 1);
        Notes.resize(Limit);
        endRemoveRows();
    }
}

void HistoryModel::Clear()
{
    // The reset also makes the selection forget its current row without a signal, so the next Step
    // starts at the newest capture.
    beginResetModel();
    Notes.clear();
    endResetModel();
}

} // namespace window
