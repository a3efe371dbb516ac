// SPDX-License-Identifier: GPL-3.0-or-later
// The decoder part's controls and where they sit.
#include "window/DecoderPanel.h"

#include "window/AnnotationStrip.h"
#include "window/DecoderSettings.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

namespace window {

void DecoderPanel::BuildLayout()
{
    Filter = new QLineEdit(this);
    Filter->setObjectName(QStringLiteral("Filter"));
    Filter->setPlaceholderText(QStringLiteral("Filter"));
    Filter->setClearButtonEnabled(true);
    Available = new QListWidget(this);
    Available->setObjectName(QStringLiteral("Available"));
    AddButton = new QPushButton(QStringLiteral("Hinzufügen"), this);
    StackButton = new QPushButton(QStringLiteral("Aufsetzen"), this);
    StackButton->setToolTip(QStringLiteral("Auf den gewählten Dekoder setzen"));
    RemoveButton = new QPushButton(QStringLiteral("Entfernen"), this);
    Layers = new QListWidget(this);
    Layers->setObjectName(QStringLiteral("Layers"));
    Settings = new DecoderSettings(this);
    Strip = new AnnotationStrip(this);
    Table = new QTableWidget(0, 7, this);
    Table->setObjectName(QStringLiteral("Annotations"));
    Table->verticalHeader()->hide();
    Table->horizontalHeader()->setStretchLastSection(true);
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    CsvButton = new QPushButton(QStringLiteral("Tabelle speichern"), this);

    auto* choose = new QVBoxLayout;
    choose->addWidget(Filter);
    choose->addWidget(Available);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {AddButton, StackButton, RemoveButton})
        buttons->addWidget(button);
    choose->addLayout(buttons);

    auto* used = new QVBoxLayout;
    used->addWidget(new QLabel(QStringLiteral("Dekoder"), this));
    used->addWidget(Layers);

    auto* settingsArea = new QScrollArea(this);
    settingsArea->setWidget(Settings);
    settingsArea->setWidgetResizable(true);

    auto* table = new QVBoxLayout;
    table->addWidget(Table);
    table->addWidget(CsvButton, 0, Qt::AlignRight);

    auto* top = new QHBoxLayout;
    top->addLayout(choose, 3);
    top->addLayout(used, 2);
    top->addWidget(settingsArea, 3);
    top->addLayout(table, 6);

    auto* stripArea = new QScrollArea(this);
    stripArea->setWidget(Strip);
    stripArea->setFixedHeight(5 * AnnotationStrip::RowHeight + 4);
    stripArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stripArea->setFrameShape(QFrame::NoFrame);

    // The strip starts where the digital area starts in the main window, so that a window
    // straight below it shows each sample in the same screen column.
    auto* stripRow = new QHBoxLayout;
    stripRow->addSpacing(StripIndent);
    stripRow->addWidget(stripArea);

    top->setContentsMargins(6, 0, 6, 0);
    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 6, 0, 0);
    whole->addLayout(top, 1);
    whole->addLayout(stripRow);
}

} // namespace window
