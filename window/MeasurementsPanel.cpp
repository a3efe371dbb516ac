// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/MeasurementsPanel.h"

#include "capture/CaptureState.h"

#include <algorithm>

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The channel name and the two edge counts come first.
constexpr int FirstValueColumn = 3;

} // namespace

MeasurementsPanel::MeasurementsPanel(QWidget* parent) : QGroupBox(QStringLiteral("Messungen"), parent)
{
    setObjectName(QStringLiteral("Messungen"));
    RangeHead = new QLabel(this);
    RangeHead->setObjectName(QStringLiteral("RangeHead"));
    CopyButton = new QPushButton(QStringLiteral("Kopieren"), this);
    CopyButton->setObjectName(QStringLiteral("CopyButton"));
    CopyButton->setToolTip(QStringLiteral("Tabelle als Text mit Tabulatoren in die Zwischenablage"));

    // The titles decide the number of columns, so the cells that ShowMeasurements fills in must
    // follow the same order.
    const QStringList columns = measure::ColumnTitles();
    Table = new QTableWidget(capture::ChannelCount, int(columns.size()), this);
    Table->setObjectName(QStringLiteral("MeasurementTable"));
    Table->setHorizontalHeaderLabels(columns);
    Table->verticalHeader()->hide();
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setSelectionMode(QAbstractItemView::NoSelection);
    Table->setFocusPolicy(Qt::NoFocus);
    // Widths fixed once for the widest cell there can be: fitting them to the contents on
    // every update would cost more than the measuring itself.
    const QFontMetrics metrics = Table->fontMetrics();
    // Both widths are measured in the table's own font, so they follow the font in use when the
    // panel is built.
    const int countWidth = metrics.horizontalAdvance(QStringLiteral("9999"));
    const int valueWidth = metrics.horizontalAdvance(QStringLiteral("999,999 kHz"));
    for (int column = 0; column < int(columns.size()); ++column) {
        const int widest = column < FirstValueColumn ? countWidth : valueWidth;
        // The title counts too when it is wider than the sample cell, and 12 pixels are added for
        // margins: a title of 50 pixels over a count of 28 gives a column of 62.
        Table->setColumnWidth(column, std::max(widest, metrics.horizontalAdvance(columns[column])) + 12);
    }
    // Fixed sections keep every row at the height set next, whatever text arrives later.
    Table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Table->verticalHeader()->setDefaultSectionSize(metrics.height() + 6);
    // All eight rows always in sight: the table is as tall as its contents.
    Table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The size hint now follows the rows and columns, and the fixed vertical policy below makes
    // the layout use exactly that height; only the width may grow.
    Table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    Table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Every cell gets its item here, once. ShowMeasurements calls setText on the items without a
    // null check, and a cell never given an item would return null.
    for (int row = 0; row < Table->rowCount(); ++row)
        for (int column = 0; column < Table->columnCount(); ++column) {
            auto* item = new QTableWidgetItem;
            // Numbers line up on the right; the channel name stays on the left.
            item->setTextAlignment(column == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item.
            Table->setItem(row, column, item);
        }

    auto* head = new QHBoxLayout;
    // The stretch of 1 gives the label the spare width, which keeps the button at the right edge.
    head->addWidget(RangeHead, 1);
    head->addWidget(CopyButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(Table);
    // Takes up surplus height, so the heading and the table stay at the top.
    layout->addStretch(1);

    connect(CopyButton, &QPushButton::clicked, this, &MeasurementsPanel::CopyClick);
}

// Label, cells and copy text all come from one table, so what is copied matches what is shown.
void MeasurementsPanel::ShowMeasurements(const capture::SampleArray& samples, measure::SampleRange range, int rateIndex,
                                         std::int32_t triggerPos)
{
    const measure::MeasurementTable table = measure::BuildRangeTable(samples, range, rateIndex, triggerPos);
    RangeHead->setText(table.Head);
    // Relies on at least ChannelCount rows and on no row having more cells than there are column
    // titles. A shorter row would leave old text in its remaining cells.
    for (int row = 0; row < capture::ChannelCount; ++row) {
        const QStringList& cells = table.Rows[std::size_t(row)];
        for (int column = 0; column < int(cells.size()); ++column)
            Table->item(row, column)->setText(cells[column]);
    }
    CopyText = measure::TabSeparatedText(table);
}

void MeasurementsPanel::CopyClick()
{
    // Copies the text kept by the last ShowMeasurements without measuring again; before the first
    // one it is empty.
    QGuiApplication::clipboard()->setText(CopyText);
}
