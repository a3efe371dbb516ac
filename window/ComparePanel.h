// SPDX-License-Identifier: GPL-3.0-or-later
// "Vergleich": the reference capture, whether its differences are marked, per channel how many
// samples differ and the first, stepping marker 1 from one difference to the next, and which
// channels end a series when they differ. It works on the model alone.
#pragma once

#include "capture/Comparison.h"
#include "capture/ShownCapture.h"

#include <QGroupBox>

#include <array>
#include <optional>

class QCheckBox;
class QPushButton;
class QTableWidget;

namespace window {

class ComparePanel : public QGroupBox {
    Q_OBJECT

public:
    ComparePanel(capture::ShownCapture& shown, capture::Comparison& comparison, QWidget* parent = nullptr);

    QPushButton* AsReference = nullptr;
    QCheckBox* Compare = nullptr;
    QPushButton* NextDifference = nullptr;
    QCheckBox* StopOnDifference = nullptr;
    std::array<QCheckBox*, capture::ChannelCount> StopChannel{};
    // Columns CH 0 .. CH 7; rows: the number of differing samples, the first of them, and the
    // channels chosen to stop a series (the StopChannel boxes).
    QTableWidget* Table = nullptr;

public slots:
    // The capture "Als Referenz" takes; until one is set, the capture shown.
    void SetCandidate(const capture::Recording& candidate);

private:
    void AsReferenceClick();
    void NextDifferenceClick();
    void StopChoiceChanged();
    void ShowDifferences();

    capture::ShownCapture& Shown;
    capture::Comparison& Compared;
    std::optional<capture::Recording> Candidate;
};

} // namespace window
