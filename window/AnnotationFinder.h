// SPDX-License-Identifier: GPL-3.0-or-later
// The annotation table of the decoder window with what finds things in it: a search (text or
// regular expression), a choice of decoder and row, the markers' range, the hit count, F3 and
// Umschalt+F3 from hit to hit, and "Tabelle speichern" for the rows shown.
#pragma once

#include "decode/AnnotationFilter.h"
#include "decode/AnnotationModel.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace window {

class AnnotationFinder : public QWidget {
    Q_OBJECT

public:
    explicit AnnotationFinder(QWidget* parent = nullptr);
    ~AnnotationFinder() override;

    QLineEdit* Search = nullptr;
    QCheckBox* RegularExpression = nullptr;
    QComboBox* DecoderChoice = nullptr; // "Alle Dekoder", then each decoder of the result
    QComboBox* RowChoice = nullptr;     // "Alle Zeilen", then the chosen decoder's rows
    QCheckBox* BetweenMarkers = nullptr;
    QLabel* Hits = nullptr;
    QTableView* Table = nullptr;
    QPushButton* CsvButton = nullptr;

    void SetResult(const decode::DecodeResult& result, const decode::InstanceNameList& names, int rateIndex,
                   std::int32_t triggerPos);
    // The samples between the markers, for "Nur zwischen den Markern".
    void SetMarkerSpan(const decode::SampleSpan& span);
    // Selects the row of an annotation of the result where the table shows it.
    void Choose(int annotation);
    // The next (step 1) or previous (-1) row shown, after the chosen one, round at the ends.
    void GoToHit(int step);
    void StoreCsv(const QString& path);

    // The rows shown, in the order shown.
    const QAbstractItemModel& Shown() const { return Filter; }
    int AnnotationOfRow(int shownRow) const;

signals:
    // The user asked to see an annotation: a double-click or F3.
    void AnnotationWanted(int annotation);
    // The row chosen in the table; -1 for none.
    void AnnotationChosen(int annotation);

private:
    void BuildLayout();
    void ApplySearch();
    void ListDecoders();
    void ListRows();
    void ApplyChoice();
    void ApplySpan();
    void ShowHits();
    void CsvClick();

    decode::AnnotationModel Model;
    decode::AnnotationFilter Filter;
    decode::SampleSpan MarkerSpan;
    bool SearchValid = true;
};

} // namespace window
