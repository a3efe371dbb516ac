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

    // Measures anew over the range the markers give; call it whenever the capture, the
    // markers, the view, the zoom or the rate change.
    void ShowMeasurements(const measure::MeasurementInput& input);

private:
    void CopyClick();

    QLabel* RangeHead = nullptr;
    QPushButton* CopyButton = nullptr;
    QTableWidget* Table = nullptr;
    QString CopyText;
};
