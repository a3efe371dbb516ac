// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/AnnotationFilter.h"

#include "decode/AnnotationModel.h"

namespace decode {

// Narrows the annotation table by search text or pattern, by decoder row and by sample span, and
// sorts it by the model's sort role. The setters store one criterion each and have the rows
// filtered again; filterAcceptsRow then requires all that are set to match.
AnnotationFilter::AnnotationFilter(QObject* parent) : QSortFilterProxyModel(parent)
{
    setSortRole(AnnotationModel::SortRole);
}

bool AnnotationFilter::SetSearch(const QString& text, bool regularExpression)
{
    // Plain text and pattern exclude each other, so setting one clears the other. An empty pattern
    // counts as no search, while an invalid one hides every row until it is replaced.
    Search = regularExpression ? QString() : text;
    Pattern.reset();
    if (regularExpression && !text.isEmpty())
        Pattern = QRegularExpression(text, QRegularExpression::CaseInsensitiveOption);
    PatternValid = !Pattern || Pattern->isValid();
    invalidateRowsFilter();
    return PatternValid;
}

void AnnotationFilter::SetChoice(const std::optional<RowChoice>& choice)
{
    Choice = choice;
    invalidateRowsFilter();
}

void AnnotationFilter::SetSpan(const std::optional<SampleSpan>& span)
{
    if (span == Span)
        return;
    Span = span;
    invalidateRowsFilter();
}

bool AnnotationFilter::Narrowed() const
{
    return !Search.isEmpty() || Pattern || Choice || Span;
}

bool AnnotationFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    const auto* model = qobject_cast<const AnnotationModel*>(sourceModel());
    if (!model || !PatternValid)
        return false;
    const Annotation& a = model->AnnotationAt(sourceRow);
    // A choice without a row accepts the whole layer.
    if (Choice && (a.stack != Choice->stack || a.layer != Choice->layer || (Choice->row && a.row != *Choice->row)))
        return false;
    // Overlap is enough, ends included: for span 100 to 200, an annotation ending at 100 stays and
    // one ending at 99 goes.
    if (Span && (a.end < Span->first || a.start > Span->last))
        return false;
    const QString text = model->index(sourceRow, AnnotationModel::TextColumn).data().toString();
    if (Pattern)
        return Pattern->match(text).hasMatch();
    // Every text contains the empty string, so no search lets all rows through.
    return text.contains(Search, Qt::CaseInsensitive);
}

bool AnnotationFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const QVariant a = left.data(sortRole());
    const QVariant b = right.data(sortRole());
    const auto order = QVariant::compare(a, b);
    if (order != QPartialOrdering::Equivalent)
        return order == QPartialOrdering::Less;
    // Equal keys fall back on the source row, which gives ties a definite order.
    return left.row() < right.row();
}

} // namespace decode
