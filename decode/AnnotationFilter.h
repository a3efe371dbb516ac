// SPDX-License-Identifier: GPL-3.0-or-later
// What the annotation table shows of its model: the rows whose text holds the search (case
// ignored, or a regular expression), of one decoder and row, within a sample range; sortable by
// any column, ties in the model's order.
#pragma once

#include <QRegularExpression>
#include <QSortFilterProxyModel>

#include <cstdint>
#include <optional>

namespace decode {

struct RowChoice {
    int stack = 0;
    int layer = 0;
    std::optional<int> row; // none: every row of the decoder

    friend bool operator==(const RowChoice&, const RowChoice&) = default;
};

struct SampleSpan {
    std::int64_t first = 0; // inclusive
    std::int64_t last = 0;

    friend bool operator==(const SampleSpan&, const SampleSpan&) = default;
};

class AnnotationFilter : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit AnnotationFilter(QObject* parent = nullptr);

    // False for a regular expression that does not compile: then no row is shown.
    bool SetSearch(const QString& text, bool regularExpression);
    void SetChoice(const std::optional<RowChoice>& choice);
    // Rows that overlap the span; none: all.
    void SetSpan(const std::optional<SampleSpan>& span);
    // Whether anything but the whole model is asked for.
    bool Narrowed() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QString Search;
    std::optional<QRegularExpression> Pattern;
    bool PatternValid = true;
    std::optional<RowChoice> Choice;
    std::optional<SampleSpan> Span;
};

} // namespace decode
