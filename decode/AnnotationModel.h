// SPDX-License-Identifier: GPL-3.0-or-later
// The annotations of a result as a table model: one row per annotation, sorted by start sample
// across all decoders, times after the trigger (after the capture's start when it lies outside).
// The heads of the time columns break before the origin.
#pragma once

#include "decode/DecodeResult.h"
#include "decode/InstanceNames.h"

#include <QAbstractTableModel>

#include <vector>

namespace decode {

class AnnotationModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { DecoderColumn, RowColumn, StartColumn, EndColumn, StartTimeColumn, EndTimeColumn, TextColumn };
    static constexpr int ColumnCount = TextColumn + 1;
    static constexpr int SortRole = Qt::UserRole;           // numbers for the number columns
    static constexpr int AnnotationRole = Qt::UserRole + 1; // the index into the result's annotations

    explicit AnnotationModel(QObject* parent = nullptr);

    // names: of the configuration the result was decoded for.
    void SetResult(const DecodeResult& result, const InstanceNameList& names, int rateIndex, std::int32_t triggerPos);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const Annotation& AnnotationAt(int row) const;
    // The model row of an annotation of the result, -1 if there is none.
    int RowOfAnnotation(int annotation) const;
    const InstanceNameList& Names() const { return InstanceNames; }

private:
    QString Text(int row, int column) const;

    DecodeResult Result;
    InstanceNameList InstanceNames;
    std::vector<int> Order; // model row -> annotation
    std::vector<int> RowOf; // annotation -> model row
    int UnitsPerSample = 1;
    QString UnitName;
    std::int64_t Origin = 0;
    bool AfterTrigger = true;
};

} // namespace decode
