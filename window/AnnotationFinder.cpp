// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/AnnotationFinder.h"

#include "window/Remembered.h"

#include "capture/FileStore.h"
#include "decode/AnnotationTable.h"
#include "decode/DecoderCatalog.h"
#include "platform/ErrorBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace window {
namespace {

// ListDecoders gives each decoder entry its stack and layer as the combo box's default user data,
// which is Qt::UserRole, so the decoder's id needs a role of its own to avoid overwriting that
// point.
constexpr int DecoderIdRole = Qt::UserRole + 1; // beside the stack and layer as a point

} // namespace

// Filter sits between Model and Table, and each control ends in one of its setters: ApplySearch,
// ApplyChoice or ApplySpan, each followed by ShowHits. BuildLayout must run before the
// connections, because it creates the widgets and because the table has a selection model only
// once its model is set. Setting another model on the table later would replace that selection
// model and lose the connection to AnnotationChosen.
AnnotationFinder::AnnotationFinder(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AnnotationFinder"));
    Filter.setSourceModel(&Model);
    BuildLayout();
    connect(Search, &QLineEdit::textChanged, this, &AnnotationFinder::ApplySearch);
    connect(RegularExpression, &QCheckBox::toggled, this, &AnnotationFinder::ApplySearch);
    // Another decoder has other rows, so the row list is rebuilt before the choice is read.
    // ListRows blocks the signals of RowChoice, so ApplyChoice runs once here, not again through
    // the row box.
    connect(DecoderChoice, &QComboBox::currentIndexChanged, this, [this] {
        ListRows();
        ApplyChoice();
    });
    connect(RowChoice, &QComboBox::currentIndexChanged, this, &AnnotationFinder::ApplyChoice);
    connect(BetweenMarkers, &QCheckBox::toggled, this, &AnnotationFinder::ApplySpan);
    // These three signals cover changes of the row count that come from the filter itself, so the
    // count and the CSV button follow them too.
    connect(&Filter, &QAbstractItemModel::modelReset, this, &AnnotationFinder::ShowHits);
    connect(&Filter, &QAbstractItemModel::rowsInserted, this, &AnnotationFinder::ShowHits);
    connect(&Filter, &QAbstractItemModel::rowsRemoved, this, &AnnotationFinder::ShowHits);
    connect(Table, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { emit AnnotationWanted(AnnotationOfRow(index.row())); });
    // When no row is current the index is invalid and its row is -1, which AnnotationOfRow passes
    // on as -1.
    connect(Table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { emit AnnotationChosen(AnnotationOfRow(current.row())); });
    connect(CsvButton, &QPushButton::clicked, this, &AnnotationFinder::CsvClick);

    // In this window only: the main window has keys of its own.
    const auto key = [this](QKeySequence sequence, auto action) {
        connect(new QShortcut(sequence, this, nullptr, nullptr, Qt::WindowShortcut), &QShortcut::activated, this,
                action);
    };
    key(QKeySequence::Find, [this] {
        Search->setFocus(Qt::ShortcutFocusReason);
        Search->selectAll();
    });
    key(Qt::Key_F3, [this] { GoToHit(1); });
    key(Qt::SHIFT | Qt::Key_F3, [this] { GoToHit(-1); });
    // The shortcut does not go through the button, so the button's state is checked here: with no
    // rows shown, nothing is saved.
    key(QKeySequence::Save, [this] {
        if (CsvButton->isEnabled())
            CsvClick();
    });
    // Sets the first count and button state, since no control has changed yet.
    ShowHits();
}

// The members are destroyed after this body but before the QWidget base deletes the child widgets,
// so without the delete the table would outlive Filter and Model. Deleting a child also takes it
// off its parent's list, so it is not deleted twice.
AnnotationFinder::~AnnotationFinder()
{
    // The table goes before the models it shows, so that nothing reads them half destroyed.
    delete Table;
}

void AnnotationFinder::BuildLayout()
{
    Search = new QLineEdit(this);
    Search->setObjectName(QStringLiteral("Search"));
    Search->setPlaceholderText(QStringLiteral("Suchen (Strg+F)"));
    Search->setClearButtonEnabled(true);
    RegularExpression = new QCheckBox(QStringLiteral("Regulärer Ausdruck"), this);
    Hits = new QLabel(this);
    Hits->setObjectName(QStringLiteral("Hits"));
    DecoderChoice = new QComboBox(this);
    DecoderChoice->setObjectName(QStringLiteral("DecoderChoice"));
    RowChoice = new QComboBox(this);
    RowChoice->setObjectName(QStringLiteral("RowChoice"));
    BetweenMarkers = new QCheckBox(QStringLiteral("Nur zwischen den Markern"), this);
    BetweenMarkers->setToolTip(QStringLiteral("Nur Annotationen, die ganz oder teilweise zwischen den Markern liegen"));
    Table = new QTableView(this);
    Table->setObjectName(QStringLiteral("Annotations"));
    Table->setModel(&Filter);
    Table->verticalHeader()->hide();
    // Compact: a line of text and a little air.
    Table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // With a font 16 pixels high, a row is 20 pixels and the minimum height set below is 160.
    Table->verticalHeader()->setDefaultSectionSize(Table->fontMetrics().height() + 4);
    // Where the window is short, it scrolls rather than squeeze the table below a few rows.
    Table->setMinimumHeight(8 * Table->verticalHeader()->defaultSectionSize());
    Table->horizontalHeader()->setStretchLastSection(true);
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setSelectionMode(QAbstractItemView::SingleSelection);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setTabKeyNavigation(false); // Tab goes on to the next control, not the next cell
    // Switching sorting on sorts at once by the header's indicator, so the indicator is set first
    // and the first order is by start.
    Table->horizontalHeader()->setSortIndicator(decode::AnnotationModel::StartColumn, Qt::AscendingOrder);
    Table->setSortingEnabled(true);
    CsvButton = new QPushButton(QStringLiteral("Tabelle speichern"), this);
    CsvButton->setToolTip(QStringLiteral("Die gezeigten Zeilen als CSV speichern (Strg+S)"));

    auto* search = new QHBoxLayout;
    search->addWidget(Search, 1);
    search->addWidget(RegularExpression);
    search->addWidget(Hits);
    auto* choice = new QHBoxLayout;
    choice->addWidget(DecoderChoice, 1);
    choice->addWidget(RowChoice, 1);
    choice->addWidget(BetweenMarkers);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(search);
    layout->addLayout(choice);
    layout->addWidget(Table, 1);
    layout->addWidget(CsvButton, 0, Qt::AlignRight);
}

// The current choices are read before the lists are cleared. A decoder is found again by its stack
// and layer and a row by its number, not by the names shown.
void AnnotationFinder::SetResult(const decode::DecodeResult& result, const decode::InstanceNameList& names,
                                 int rateIndex, std::int32_t triggerPos)
{
    const QVariant chosen = DecoderChoice->currentData();
    const QVariant chosenRow = RowChoice->currentData();
    Model.SetResult(result, names, rateIndex, triggerPos);
    // The choice stays where the decoder stays, else it falls back to all.
    {
        // Filling the lists and setting the indexes would otherwise apply half-restored choices;
        // ApplyChoice runs once, after both are settled. The blockers inside ListDecoders and
        // ListRows restore the earlier state when they end, so the signals stay blocked through
        // this whole block.
        const QSignalBlocker decoders(DecoderChoice);
        const QSignalBlocker rows(RowChoice);
        ListDecoders();
        // findData gives -1 for a decoder that is gone, and the maximum turns that into 0, the
        // entry for all. ListRows comes after this because it reads the decoder now chosen.
        DecoderChoice->setCurrentIndex(chosen.isValid() ? std::max(0, DecoderChoice->findData(chosen)) : 0);
        ListRows();
        RowChoice->setCurrentIndex(chosenRow.isValid() ? std::max(0, RowChoice->findData(chosenRow)) : 0);
    }
    ApplyChoice();
    Table->resizeColumnsToContents();
}

// The span is kept even while the box is unticked, so ticking it later uses the latest markers.
void AnnotationFinder::SetMarkerSpan(const decode::SampleSpan& span)
{
    MarkerSpan = span;
    ApplySpan();
}

// Takes a row of Filter, sorted and narrowed, not a row of Model; out of range gives -1.
int AnnotationFinder::AnnotationOfRow(int shownRow) const
{
    if (shownRow < 0 || shownRow >= Filter.rowCount())
        return -1;
    return Filter.index(shownRow, 0).data(decode::AnnotationModel::AnnotationRole).toInt();
}

// An annotation that is unknown or filtered out clears the selection but leaves the current index,
// so GoToHit still goes on from there. Moving to another row emits AnnotationChosen, just as a
// click in the table does.
void AnnotationFinder::Choose(int annotation)
{
    const int row = Model.RowOfAnnotation(annotation);
    const QModelIndex shown = row < 0 ? QModelIndex() : Filter.mapFromSource(Model.index(row, 0));
    if (!shown.isValid()) {
        Table->clearSelection();
        return;
    }
    Table->selectionModel()->setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    Table->scrollTo(shown);
}

void AnnotationFinder::GoToHit(int step)
{
    const int count = Filter.rowCount();
    if (count == 0)
        return;
    const int current = Table->selectionModel()->currentIndex().row();
    // In C++ the remainder of a negative number is negative, hence the added count. With 5 rows, a
    // step of 1 from row 4 gives 0, and a step of -1 from row 0 gives -1, then 4. With no current
    // row, forward starts at the first row and backward at the last.
    const int next = current < 0 ? (step > 0 ? 0 : count - 1) : ((current + step) % count + count) % count;
    const QModelIndex index = Filter.index(next, 0);
    Table->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    Table->scrollTo(index);
    emit AnnotationWanted(AnnotationOfRow(next));
}

void AnnotationFinder::ApplySearch()
{
    // ShowHits reads SearchValid, so it is called after this assignment; a call made by the
    // filter's signals during SetSearch still sees the old value.
    SearchValid = Filter.SetSearch(Search->text(), RegularExpression->isChecked());
    // A broken expression shows in the field itself, not only in the count.
    Search->setStyleSheet(SearchValid ? QString() : QStringLiteral("QLineEdit { background: #ffd0d0; }"));
    ShowHits();
}

void AnnotationFinder::ListDecoders()
{
    // Clearing and the first addItem change the current index, which would apply a choice from a
    // half-filled list.
    const QSignalBlocker blocker(DecoderChoice);
    DecoderChoice->clear();
    DecoderChoice->addItem(QStringLiteral("Alle Dekoder"));
    const decode::InstanceNameList& names = Model.Names();
    for (std::size_t stack = 0; stack < names.size(); ++stack)
        for (std::size_t layer = 0; layer < names[stack].size(); ++layer) {
            // The second layer of the first stack, for example, is stored as the point (0, 1).
            DecoderChoice->addItem(names[stack][layer].name, QPoint(int(stack), int(layer)));
            DecoderChoice->setItemData(DecoderChoice->count() - 1, names[stack][layer].id, DecoderIdRole);
        }
}

// Depends on the decoder currently chosen. Each row entry carries its row number, while the first
// entry carries no data, which ApplyChoice reads as no limit on the row.
void AnnotationFinder::ListRows()
{
    const QSignalBlocker blocker(RowChoice);
    RowChoice->clear();
    RowChoice->addItem(QStringLiteral("Alle Zeilen"));
    if (const decode::DecoderInfo* info = decode::FindDecoder(DecoderChoice->currentData(DecoderIdRole).toString()))
        for (int row = 0; row < info->RowCount(); ++row)
            RowChoice->addItem(info->RowDescription(row).isEmpty() ? QString::number(row) : info->RowDescription(row),
                               row);
    // With just the entry for all rows there is nothing to choose.
    RowChoice->setEnabled(RowChoice->count() > 1);
}

void AnnotationFinder::ApplyChoice()
{
    // Index 0 is the entry for all decoders, and -1 means an empty list; both lift the limit.
    if (DecoderChoice->currentIndex() <= 0) {
        Filter.SetChoice(std::nullopt);
    } else {
        const QPoint layer = DecoderChoice->currentData().toPoint();
        const QVariant row = RowChoice->currentData();
        Filter.SetChoice(
            decode::RowChoice{layer.x(), layer.y(), row.isValid() ? std::optional<int>(row.toInt()) : std::nullopt});
    }
    ShowHits();
}

void AnnotationFinder::ApplySpan()
{
    Filter.SetSpan(BetweenMarkers->isChecked() ? std::optional<decode::SampleSpan>(MarkerSpan) : std::nullopt);
    ShowHits();
}

// A broken expression takes precedence over any count, while the CSV button depends on the rows
// alone.
void AnnotationFinder::ShowHits()
{
    if (!SearchValid)
        Hits->setText(QStringLiteral("Ungültiger Ausdruck"));
    else if (Filter.Narrowed())
        Hits->setText(QStringLiteral("%1 Treffer").arg(Filter.rowCount()));
    else
        Hits->setText(QStringLiteral("%1 Zeilen").arg(Filter.rowCount()));
    CsvButton->setEnabled(Filter.rowCount() > 0);
}

void AnnotationFinder::CsvClick()
{
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Tabelle speichern"), RememberedFolder(TableFolderName),
                                     QStringLiteral("CSV (*.csv)"), nullptr, QFileDialog::DontUseNativeDialog);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    // Remembered before the file is written, so the folder is kept even if writing fails.
    RememberFolderOf(TableFolderName, path);
    StoreCsv(path);
}

void AnnotationFinder::StoreCsv(const QString& path)
{
    // Built from Filter, not Model, so the file holds the rows shown, in their order.
    if (const auto error = capture::StoreFile(path, decode::TableCsv(Filter)))
        platform::ShowIoError(this, *error);
}

} // namespace window
