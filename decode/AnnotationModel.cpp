// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/AnnotationModel.h"

#include "capture/CaptureState.h"
#include "capture/SampleRates.h"
#include "decode/AnnotationTable.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace decode {

// Shows the annotations of one decode result as a flat table without moving them: SetResult copies
// the result and builds two index lists, Order from table row to annotation and RowOf back again.
// A cell is then read by going from its row through Order to the annotation. Origin and
// UnitsPerSample, set in the same call, turn sample numbers into times. The constructor goes
// through SetResult as well, so unit and origin are set before a first result arrives.
AnnotationModel::AnnotationModel(QObject* parent) : QAbstractTableModel(parent)
{
    SetResult({}, {}, 0, 0);
}

void AnnotationModel::SetResult(const DecodeResult& result, const InstanceNameList& names, int rateIndex,
                                std::int32_t triggerPos)
{
    // All that the views read changes between the two reset calls; without them the views would
    // keep indexes that now lead to other annotations.
    beginResetModel();
    Result = result;
    InstanceNames = names;
    const capture::SampleTimeUnit unit = capture::SampleTimeUnitFor(rateIndex);
    UnitsPerSample = unit.unitsPerSample;
    UnitName = unit.name;
    // A trigger at sample 0 counts as inside the capture, one at SampleCount does not; outside,
    // times count from sample 0.
    AfterTrigger = triggerPos >= 0 && triggerPos < capture::SampleCount;
    Origin = AfterTrigger ? triggerPos : 0;
    const auto& all = Result.annotations;
    Order.resize(all.size());
    std::iota(Order.begin(), Order.end(), 0);
    // Stable, so annotations equal in all four keys keep the order of the result.
    std::stable_sort(Order.begin(), Order.end(), [&](int a, int b) {
        return std::tie(all[a].start, all[a].stack, all[a].layer, all[a].row) <
               std::tie(all[b].start, all[b].stack, all[b].layer, all[b].row);
    });
    // The inverse of Order: starts 30, 10, 20 give Order 1, 2, 0 and RowOf 2, 0, 1.
    RowOf.assign(all.size(), -1);
    for (std::size_t row = 0; row < Order.size(); ++row)
        RowOf[std::size_t(Order[row])] = int(row);
    endResetModel();
}

int AnnotationModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(Order.size());
}

int AnnotationModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

const Annotation& AnnotationModel::AnnotationAt(int row) const
{
    // No range check here: row must be at least 0 and below rowCount(), which data tests before it
    // calls.
    return Result.annotations[std::size_t(Order[std::size_t(row)])];
}

int AnnotationModel::RowOfAnnotation(int annotation) const
{
    return annotation >= 0 && std::size_t(annotation) < RowOf.size() ? RowOf[std::size_t(annotation)] : -1;
}

QString AnnotationModel::Text(int row, int column) const
{
    const Annotation& a = AnnotationAt(row);
    switch (column) {
    case DecoderColumn: return InstanceName(InstanceNames, a.stack, a.layer, a.decoder);
    case RowColumn: return RowName(a);
    case StartColumn: return QString::number(a.start);
    case EndColumn: return QString::number(a.end);
    // Negative before the trigger: with Origin 100 and 5 units per sample, start 90 shows as -50.
    case StartTimeColumn: return QString::number((a.start - Origin) * UnitsPerSample);
    case EndTimeColumn: return QString::number((a.end - Origin) * UnitsPerSample);
    default: return a.texts.value(0);
    }
}

QVariant AnnotationModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Annotation& a = AnnotationAt(index.row());
    switch (role) {
    case Qt::DisplayRole: return Text(index.row(), index.column());
    case AnnotationRole: return Order[std::size_t(index.row())];
    // Numbers instead of text, as "10" would sort before "9". Times use the sample too, since
    // shifting and scaling by a positive unit keeps the order.
    case SortRole:
        switch (index.column()) {
        case StartColumn:
        case StartTimeColumn: return qlonglong(a.start);
        case EndColumn:
        case EndTimeColumn: return qlonglong(a.end);
        default: return Text(index.row(), index.column());
        }
    default: return {};
    }
}

QVariant AnnotationModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    const QString origin = AfterTrigger ? QStringLiteral("nach Trigger") : QStringLiteral("nach Aufnahmebeginn");
    switch (section) {
    case DecoderColumn: return QStringLiteral("Dekoder");
    case RowColumn: return QStringLiteral("Zeile");
    case StartColumn: return QStringLiteral("Start");
    case EndColumn: return QStringLiteral("Ende");
    // On two lines, so that the text column stays in sight beside them.
    case StartTimeColumn: return QStringLiteral("Start (%1\n%2)").arg(UnitName, origin);
    case EndTimeColumn: return QStringLiteral("Ende (%1\n%2)").arg(UnitName, origin);
    case TextColumn: return QStringLiteral("Text");
    default: return {};
    }
}

} // namespace decode
