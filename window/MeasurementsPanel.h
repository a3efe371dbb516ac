// SPDX-License-Identifier: GPL-3.0-or-later
// "Messungen": the timing of every channel between the markers, as a table with a copy button.
#pragma once

#include "measure/MeasurementTable.h"

#include <QGroupBox>

class QLabel;
class QPushButton;
class QTableWidget;

class MeasurementsPanel : public QGroupBox {
    Q_OBJECT

public:
    explicit MeasurementsPanel(QWidget* parent = nullptr);

    // Measures anew over range; rateIndex -1 is no rate selected.
    void ShowMeasurements(const capture::SampleArray& samples, measure::SampleRange range, int rateIndex,
                          std::int32_t triggerPos);

private:
    void CopyClick();

    QLabel* RangeHead = nullptr;
    QPushButton* CopyButton = nullptr;
    QTableWidget* Table = nullptr;
    QString CopyText;
};
