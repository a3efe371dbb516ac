// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/ComparePanel.h"

#include "capture/ViewSpan.h"
#include "display/ViewGeometry.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

namespace window {
namespace {

// Keeps a table of differences per channel, and the controls around it, in step with a shared
// comparison. The controls write the reference, the comparing switch and the stop choice into the
// comparison; its Changed signal, or new samples in the capture, leads to ShowDifferences, which
// refills the two text rows. Stepping to the next difference moves the view and marker 1 of the
// capture. Of its own the panel stores only the candidate for the next reference. The enumerators
// number the table's rows in the order of their header labels, and the last one is their count.
enum Row { Count, First, Stop, Rows };

} // namespace

ComparePanel::ComparePanel(capture::ShownCapture& shown, capture::Comparison& comparison, QWidget* parent)
    : QGroupBox(QStringLiteral("Vergleich"), parent), Shown(shown), Compared(comparison)
{
    setObjectName(QStringLiteral("ComparePanel"));
    AsReference = new QPushButton(QStringLiteral("Als Referenz"), this);
    AsReference->setObjectName(QStringLiteral("AsReference"));
    AsReference->setToolTip(QStringLiteral("Die gewählte Aufnahme wird die Referenz"));
    Compare = new QCheckBox(QStringLiteral("Vergleichen"), this);
    Compare->setObjectName(QStringLiteral("Compare"));
    Compare->setToolTip(QStringLiteral("Abweichungen von der Referenz in jedem Kanal markieren"));
    NextDifference = new QPushButton(QStringLiteral("Nächste Abweichung"), this);
    NextDifference->setObjectName(QStringLiteral("NextDifference"));
    NextDifference->setToolTip(QStringLiteral("Marker 1 auf die nächste Abweichung nach ihm setzen"));
    StopOnDifference = new QCheckBox(QStringLiteral("Anhalten bei Abweichung"), this);
    StopOnDifference->setObjectName(QStringLiteral("StopOnDifference"));
    StopOnDifference->setToolTip(
        QStringLiteral("Wiederholen endet bei der ersten Aufnahme, die in einem gewählten Kanal abweicht"));

    Table = new QTableWidget(Rows, capture::ChannelCount, this);
    Table->setObjectName(QStringLiteral("DifferenceTable"));
    Table->setVerticalHeaderLabels(
        {QStringLiteral("Abweichungen"), QStringLiteral("erste"), QStringLiteral("Anhalten")});
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setSelectionMode(QAbstractItemView::NoSelection);
    Table->setFocusPolicy(Qt::NoFocus);
    // Wide enough for "2000", so no column changes width as the counts do.
    const QFontMetrics metrics = Table->fontMetrics();
    Table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Table->horizontalHeader()->setDefaultSectionSize(metrics.horizontalAdvance(QStringLiteral("CH 0 00")));
    Table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Table->verticalHeader()->setDefaultSectionSize(metrics.height() + 6);
    Table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int k = 0; k < capture::ChannelCount; ++k) {
        Table->setHorizontalHeaderItem(k, new QTableWidgetItem(QStringLiteral("CH %1").arg(k)));
        for (const int row : {Count, First}) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // ShowDifferences writes through item() without a null test, so both text rows need
            // their items from the start.
            Table->setItem(row, k, item);
        }
        auto* box = new QCheckBox;
        box->setObjectName(QStringLiteral("StopChannel%1").arg(k));
        box->setToolTip(QStringLiteral("Anhalten, wenn CH %1 abweicht").arg(k));
        StopChannel[std::size_t(k)] = box;
        // Centred in its cell.
        auto* cell = new QWidget;
        auto* centre = new QHBoxLayout(cell);
        centre->setContentsMargins(0, 0, 0, 0);
        centre->addWidget(box, 0, Qt::AlignCenter);
        // The table takes ownership of the cell, and the layout has made the box the cell's child;
        // StopChannel only points to it.
        Table->setCellWidget(Stop, k, cell);
        connect(box, &QCheckBox::toggled, this, &ComparePanel::StopChoiceChanged);
    }

    // As large as its cells, known now: fitting to the contents would wait for the first show.
    const int frame = 2 * Table->frameWidth();
    // All columns share one width and all rows one height, so the first stands for the rest. With
    // both scroll bars off, a smaller table would leave cells out of reach.
    Table->setFixedSize(Table->verticalHeader()->sizeHint().width() + capture::ChannelCount * Table->columnWidth(0) +
                            frame,
                        Table->horizontalHeader()->sizeHint().height() + Rows * Table->rowHeight(0) + frame);

    auto* layout = new QGridLayout(this);
    layout->addWidget(AsReference, 0, 0);
    layout->addWidget(Compare, 0, 1);
    layout->addWidget(NextDifference, 1, 0);
    layout->addWidget(StopOnDifference, 1, 1);
    layout->addWidget(Table, 2, 0, 1, 2);
    // The empty row below takes the spare height, so the controls stay together at the top.
    layout->setRowStretch(3, 1);

    connect(AsReference, &QPushButton::clicked, this, &ComparePanel::AsReferenceClick);
    connect(Compare, &QCheckBox::toggled, &Compared, &capture::Comparison::SetComparing);
    connect(NextDifference, &QPushButton::clicked, this, &ComparePanel::NextDifferenceClick);
    connect(StopOnDifference, &QCheckBox::toggled, this, &ComparePanel::StopChoiceChanged);
    connect(&Compared, &capture::Comparison::Changed, this, &ComparePanel::ShowDifferences);
    connect(&Shown, &capture::ShownCapture::Changed, this, [this](capture::ShownCapture::Changes what) {
        if (what & capture::ShownCapture::Change::Samples)
            ShowDifferences();
    });
    // The signals report later changes only; this call puts the first texts into the cells and
    // sets the button's state.
    ShowDifferences();
}

// Once set, the candidate stays in force when the capture shown changes; nothing here clears it.
void ComparePanel::SetCandidate(const capture::Recording& candidate)
{
    Candidate = candidate;
}

void ComparePanel::AsReferenceClick()
{
    Compared.SetReference(Candidate.value_or(Shown.Whole()));
}

void ComparePanel::NextDifferenceClick()
{
    const int p = display::PixelsPerSample(Shown.Zoom());
    const int marked = display::SampleAtColumn(Shown.ViewStart(), p, Shown.Marker1X());
    const std::optional<int> next = Compared.NextDifferenceAfter(marked);
    // With no difference after the marker, view and markers stay as they are; the search does not
    // start over from the front.
    if (!next)
        return;
    int start = Shown.ViewStart();
    // A difference out of sight comes into view a quarter of the way in, with what leads to it.
    if (*next < start || *next > Shown.ViewEnd())
        start = std::clamp(*next - capture::SamplesPerView(Shown.Zoom()) / 4, 0, capture::ScrollMaximum(Shown.Zoom()));
    // The sample's middle column, so the marker stands inside it.
    Shown.SetViewAndMarkers(start, display::ColumnOfSample(start, p, *next) + p / 2, Shown.Marker2X());
}

void ComparePanel::StopChoiceChanged()
{
    // Bit k stands for channel k: boxes 0 and 3 give 1 + 8 = 9. The mask is passed on even while
    // stopping is switched off.
    std::uint8_t channels = 0;
    for (int k = 0; k < capture::ChannelCount; ++k)
        if (StopChannel[std::size_t(k)]->isChecked())
            channels |= std::uint8_t(1U << k);
    Compared.SetStop(StopOnDifference->isChecked(), channels);
}

void ComparePanel::ShowDifferences()
{
    const bool referenced = Compared.Reference().has_value();
    const capture::ChannelDifferences& differences = Compared.Differences();
    for (int k = 0; k < capture::ChannelCount; ++k) {
        const auto& runs = differences[std::size_t(k)];
        // Both ends of a range belong to it: 10 to 14 counts 5 samples, and a further range 20 to
        // 20 makes it 6.
        int count = 0;
        for (const capture::DifferingRange& run : runs)
            count += run.Last - run.First + 1;
        // A dash means that there is no reference, 0 that the channel agrees with it.
        Table->item(Count, k)->setText(referenced ? QString::number(count) : QStringLiteral("–"));
        Table->item(First, k)->setText(runs.empty() ? QStringLiteral("–") : QString::number(runs.front().First));
    }
    NextDifference->setEnabled(referenced);
}

} // namespace window
