// SPDX-License-Identifier: GPL-3.0-or-later
// Finding things in the decoder window's table over the demo capture decoded by uart and spi:
// the search, the regular expression, the decoder and row choice, F3, the markers' range, the
// choice shared by table and strip, and the stored table.
#include "tests/window/DecoderWindowFixture.h"

#include "capture/ViewSpan.h"
#include "decode/AnnotationModel.h"
#include "sim/Answer.h"
#include "window/AnnotationFinder.h"
#include "window/AnnotationStrip.h"
#include "window/DecoderPanel.h"
#include "window/DecoderSettings.h"
#include "window/DecoderWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Column = decode::AnnotationModel::Column;

// Checks the decoder panel's finder, strip and settings against simulated signals, mostly by
// working its widgets as a user would. Each test starts in a newly opened window that already
// shows results for uart, at index 0 of the configuration, and spi, at index 1. Changes that
// decode again are waited for, while search, choice and marker changes are read back at once.
// Between samples and strip pixels the tests reckon with three pixels a sample, counted from the
// view start.
decode::DecoderStack DemoSpi()
{
    return {{{QStringLiteral("spi"),
              {{QStringLiteral("clk"), 3}, {QStringLiteral("mosi"), 4}, {QStringLiteral("cs"), 5}},
              {}}}};
}

// A column of the rows shown.
QStringList Shown(const window::DecoderPanel& panel, int column)
{
    // Cells come in the table's present order and after its filters, so comparing the list checks
    // sorting and filtering together.
    QStringList cells;
    for (int row = 0; row < testsupport::ShownRows(panel); ++row)
        cells << testsupport::Cell(panel, row, column);
    return cells;
}

// Takes a copy, as removeDuplicates works in place. The first of equal texts stays, so the result
// also tells which text appeared first.
QStringList Distinct(QStringList texts)
{
    texts.removeDuplicates();
    return texts;
}

} // namespace

// QtTest runs the private slots: initTestCase once, init and cleanup around each test and around
// each row of searchCountsHits_data. Search and Hits stand outside the slots so that they are not
// run as tests.
class AnnotationFinderTest : public testsupport::DecoderWindowFixture {
    Q_OBJECT

private slots:
    // Once and before any window is opened, since it sets the environment that the windows then
    // run in.
    void initTestCase() { PrepareProcess(); }
    void init();
    void cleanup() { CloseMainWindow(); }

    void searchCountsHits_data();
    void searchCountsHits();
    void brokenExpressionShowsAndRecovers();
    void decoderAndRowChoice();
    void choiceOutlivesANewDecodeWhereItsDecoderStays();
    void f3GoesFromHitToHitAndTheViewFollows();
    void markerRangeLimitsTheTable();
    void stripAndTableShareTheChoice();
    void storedTableHoldsTheRowsShown();
    void instancesAreNumberedEverywhere();
    void zeroWidthAnnotationsAreMarks();
    void stripGrowsWithItsRowsUpToALimit();
    void radixOfADecoderWithoutFormat();

private:
    void Search(const QString& text, bool regex = false);
    QString Hits() const { return panel_->Finder->Hits->text(); }

    // Fetched anew by each init; not to be used after cleanup, which destroys the form it was
    // opened from.
    window::DecoderPanel* panel_ = nullptr;
};

void AnnotationFinderTest::init()
{
    OpenMainWindow();
    panel_ = OpenPanel();
    // When init fails, QtTest does not run the test function, so the tests use panel_ without
    // checking it.
    QVERIFY(panel_);
    QVERIFY(testsupport::WaitForResult(panel_, [&] { panel_->SetConfig({testsupport::DemoUart(), DemoSpi()}); }));
}

// The text arrives key by key, so the finder also meets the unfinished forms, such as "^(" on the
// way to "^(A5|W)$". Callers check only what the last key leaves. The mode is set before typing,
// so the new text is read in it from its first key.
void AnnotationFinderTest::Search(const QString& text, bool regex)
{
    panel_->Finder->RegularExpression->setChecked(regex);
    panel_->Finder->Search->clear();
    QTest::keyClicks(panel_->Finder->Search, text);
}

void AnnotationFinderTest::searchCountsHits_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("regex");
    QTest::addColumn<QString>("hits");
    QTest::addColumn<QString>("texts"); // the text column of the hits, joined
    // "Guten Tag, Welt!" at 100000 baud: one stop bit a character.
    QTest::newRow("text, case ignored") << "stop BIT" << false << "16 Treffer" << QString("Stop bit").repeated(16);
    // As an expression the dot would match any text that is not empty, so 0 hits show that it was
    // searched for literally.
    QTest::newRow("text, not a pattern") << "." << false << "0 Treffer"
                                         << "";
    // Guten, Tag and Welt have 5 + 3 + 4 = 12 letters. The capitals match [a-z] because case is
    // ignored for expressions too; the anchors keep out longer texts such as "Stop bit".
    QTest::newRow("letters by expression") << "^[a-z]$" << true << "12 Treffer"
                                           << "GutenTagWelt";
    // Four bytes from spi and one letter from uart. The W stands fourth because hits of both
    // decoders are merged by time, not grouped by decoder.
    QTest::newRow("expression across decoders") << "^(A5|W)$" << true << "5 Treffer"
                                                << "A5A5A5WA5";
}

void AnnotationFinderTest::searchCountsHits()
{
    QFETCH(QString, search);
    QFETCH(bool, regex);
    // The unfiltered table counts its rows as "Zeilen"; once a search is set the label speaks of
    // "Treffer".
    QCOMPARE(Hits(), QStringLiteral("%1 Zeilen").arg(panel_->Result().annotations.size()));
    Search(search, regex);
    QTEST(Hits(), "hits");
    QTEST(Shown(*panel_, Column::TextColumn).join(QString()), "texts");
    // The hits keep the order of time.
    const QStringList starts = Shown(*panel_, Column::StartColumn);
    // Equal starts are allowed, as annotations may begin at the same sample. Numbers are compared
    // because as text "1010" would come before "190".
    for (int i = 1; i < starts.size(); ++i)
        QVERIFY(starts[i - 1].toInt() <= starts[i].toInt());
}

void AnnotationFinderTest::brokenExpressionShowsAndRecovers()
{
    // Group and character class are both left open, so the expression is invalid. The table must
    // then be empty, not keep the rows of the last valid search, and there is nothing to store.
    Search(QStringLiteral("(["), true);
    QCOMPARE(Hits(), QStringLiteral("Ungültiger Ausdruck"));
    QCOMPARE(testsupport::ShownRows(*panel_), 0);
    QVERIFY(!panel_->Finder->Search->styleSheet().isEmpty());
    QVERIFY(!panel_->Finder->CsvButton->isEnabled());
    // The same text as plain text is fine, and so is the completed expression.
    panel_->Finder->RegularExpression->setChecked(false);
    QCOMPARE(Hits(), QStringLiteral("0 Treffer"));
    QVERIFY(panel_->Finder->Search->styleSheet().isEmpty());
    // Without anchors this could match inside longer texts as well; the three hits show that no
    // other text holds a g or w.
    Search(QStringLiteral("([GW])"), true);
    QCOMPARE(Hits(), QStringLiteral("3 Treffer")); // G, g, W
}

void AnnotationFinderTest::decoderAndRowChoice()
{
    QComboBox* decoder = panel_->Finder->DecoderChoice;
    QComboBox* row = panel_->Finder->RowChoice;
    QCOMPARE(decoder->count(), 3); // all, uart, spi
    // Rows belong to one decoder, so there is nothing to choose from while all decoders are shown.
    QVERIFY(!row->isEnabled());
    decoder->setCurrentIndex(decoder->findText(QStringLiteral("spi")));
    QVERIFY(row->isEnabled());
    QVERIFY(!Shown(*panel_, Column::DecoderColumn).isEmpty());
    QCOMPARE(Distinct(Shown(*panel_, Column::DecoderColumn)), QStringList{QStringLiteral("spi")});
    row->setCurrentIndex(row->findText(QStringLiteral("MOSI transfer")));
    const QStringList transfers = Shown(*panel_, Column::TextColumn);
    // Checked first, as the two index accesses below need a list of at least two.
    QVERIFY(transfers.size() >= 2);
    QCOMPARE(transfers[0], QStringLiteral("A5 00"));
    QCOMPARE(transfers[1], QStringLiteral("A5 01"));
    row->setCurrentIndex(row->findText(QStringLiteral("MOSI data")));
    // Two bytes a transfer; the search narrows the choice further.
    QCOMPARE(testsupport::ShownRows(*panel_), 2 * int(transfers.size()));
    Search(QStringLiteral("a5"));
    // Of the bytes in "A5 00" or "A5 01" only the first matches, so there is one hit a transfer.
    QCOMPARE(Hits(), QStringLiteral("%1 Treffer").arg(transfers.size()));
    decoder->setCurrentIndex(0);
    panel_->Finder->Search->clear();
    QCOMPARE(Distinct(Shown(*panel_, Column::DecoderColumn)), (QStringList{"uart", "spi"}));
}

void AnnotationFinderTest::choiceOutlivesANewDecodeWhereItsDecoderStays()
{
    QComboBox* decoder = panel_->Finder->DecoderChoice;
    QComboBox* row = panel_->Finder->RowChoice;
    decoder->setCurrentIndex(decoder->findText(QStringLiteral("spi")));
    row->setCurrentIndex(row->findText(QStringLiteral("MOSI data")));
    // Counted with both choices applied. The same capture decoded again must give the same number;
    // a choice that only kept its label but no longer filtered would show more rows.
    const int bytes = testsupport::ShownRows(*panel_);
    // A new capture decodes again: the same decoder and row stay chosen and applied.
    QVERIFY(testsupport::WaitForResult(panel_, [&] { NewCapture(testsupport::DemoCapture()); }));
    QCOMPARE(decoder->currentText(), QStringLiteral("spi"));
    QCOMPARE(row->currentText(), QStringLiteral("MOSI data"));
    QCOMPARE(testsupport::ShownRows(*panel_), bytes);
    // Without spi the choice falls back to all, and so does the table.
    QVERIFY(testsupport::WaitForResult(panel_, [&] { panel_->SetConfig({testsupport::DemoUart()}); }));
    QCOMPARE(decoder->currentIndex(), 0);
    QCOMPARE(row->currentIndex(), 0);
    QCOMPARE(testsupport::ShownRows(*panel_), int(panel_->Result().annotations.size()));
    QCOMPARE(panel_->Finder->Hits->text(), QStringLiteral("%1 Zeilen").arg(panel_->Result().annotations.size()));
}

void AnnotationFinderTest::f3GoesFromHitToHitAndTheViewFollows()
{
    window::DecoderWindow* window = form_->DecoderWindow();
    window->activateWindow();
    // focusWidget() is the focus of the active window, so the check after Ctrl+F needs the window
    // to be active first.
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), panel_->Finder->Search);
    QTest::keyClicks(panel_->Finder->Search, QStringLiteral("Stop bit"));
    // The stop bits lie at 190..200, 290..300, .. and the last at 1690..1700.
    struct Step {
        Qt::KeyboardModifiers modifiers;
        int viewStart, marker1X, marker2X;
        QString start;
    };
    // Markers are (sample - view start) * 3: 190 gives 570 and 200 gives 600 at view start 0, and
    // 1690 gives (1690 - 1552) * 3 = 414. The view stays while the hit lies inside it. Going from
    // 1552 back to 190 it has to move, and then starts at the hit, which puts the first marker at
    // 0.
    const Step steps[] = {{Qt::NoModifier, 0, 570, 600, "190"},
                          {Qt::NoModifier, 0, 870, 900, "290"},
                          {Qt::ShiftModifier, 0, 570, 600, "190"},
                          {Qt::ShiftModifier, 1552, 414, 444, "1690"}, // round to the last
                          {Qt::NoModifier, 190, 0, 30, "190"}};        // and on to the first
    // The steps build on one another: a press goes on from the row that the press before it chose.
    for (const Step& step : steps) {
        QTest::keyClick(window, Qt::Key_F3, step.modifiers);
        const int current = panel_->Finder->Table->currentIndex().row();
        QCOMPARE(testsupport::Cell(*panel_, current, Column::StartColumn), step.start);
        QCOMPARE(form_->Capture.ViewStart(), step.viewStart);
        QCOMPARE(form_->Capture.Marker1X(), step.marker1X);
        QCOMPARE(form_->Capture.Marker2X(), step.marker2X);
    }
}

void AnnotationFinderTest::markerRangeLimitsTheTable()
{
    // Three pixels a sample from view start 0: samples 100 .. 200.
    form_->Capture.SetMarkers(300, 600);
    const int all = testsupport::ShownRows(*panel_);
    panel_->Finder->BetweenMarkers->setChecked(true);
    // Counts from the result itself, independently of the finder. Both ends are inclusive: for 100
    // .. 200 an annotation that ends at 100 or starts at 200 still belongs to the range.
    const auto overlapping = [&](int first, int last) {
        return std::count_if(panel_->Result().annotations.begin(), panel_->Result().annotations.end(),
                             [&](const decode::Annotation& a) { return a.end >= first && a.start <= last; });
    };
    QCOMPARE(testsupport::ShownRows(*panel_), int(overlapping(100, 200)));
    QCOMPARE(Hits(), QStringLiteral("%1 Treffer").arg(overlapping(100, 200)));
    const QStringList texts = Shown(*panel_, Column::TextColumn);
    // A character's data begins ten samples after its start bit: G lies at 110..190, within the
    // range, and u at 210..290, past it.
    QVERIFY(texts.contains(QStringLiteral("G")) && texts.contains(QStringLiteral("A5 00")));
    QVERIFY(!texts.contains(QStringLiteral("u")));
    // The table follows the markers, and a scroll, which moves what lies under them.
    form_->Capture.SetMarkers(630, 870);
    QCOMPARE(testsupport::ShownRows(*panel_), int(overlapping(210, 290)));
    QVERIFY(Shown(*panel_, Column::TextColumn).contains(QStringLiteral("u")));
    // The markers keep their pixels while the view moves: 100 + 630 / 3 = 310 and 100 + 870 / 3 =
    // 390.
    form_->Capture.SetViewStart(100);
    QCOMPARE(testsupport::ShownRows(*panel_), int(overlapping(310, 390)));
    panel_->Finder->BetweenMarkers->setChecked(false);
    QCOMPARE(testsupport::ShownRows(*panel_), all);
}

void AnnotationFinderTest::stripAndTableShareTheChoice()
{
    QVERIFY(QTest::qWaitForWindowExposed(form_->DecoderWindow()));
    window::AnnotationStrip* strip = panel_->Strip;
    // For texts known to have a box in the present view. It returns a copy, which does not depend
    // on the strip's list later on.
    const auto boxOf = [&](const QString& text) {
        const auto& boxes = strip->Boxes();
        return *std::find_if(boxes.begin(), boxes.end(), [&](const window::StripBox& b) { return b.text == text; });
    };
    // A click on a box chooses its row.
    const window::StripBox g = boxOf(QStringLiteral("G"));
    QTest::mouseClick(strip, Qt::LeftButton, {},
                      QPoint((g.left + g.right) / 2, g.row * window::AnnotationStrip::RowHeight + 9));
    QTableView* table = panel_->Finder->Table;
    QCOMPARE(testsupport::Cell(*panel_, table->currentIndex().row(), Column::TextColumn), QStringLiteral("G"));
    // A current cell alone would not mark the row, so the selection is checked as well.
    QVERIFY(table->selectionModel()->isRowSelected(table->currentIndex().row(), {}));
    QCOMPARE(strip->Chosen(), g.annotation);

    // A row chosen in the table outlines its box.
    const int u = testsupport::RowOfText(*panel_, QStringLiteral("u"));
    table->scrollTo(table->model()->index(u, 0));
    // Delivers what the scroll may have posted, so that visualRect gives the place where the row
    // really is when the click comes.
    QCoreApplication::sendPostedEvents();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(u, 0)).center());
    const window::StripBox ub = boxOf(QStringLiteral("u"));
    QCOMPARE(strip->Chosen(), ub.annotation);
    const QImage picture = strip->grab().toImage();
    const QColor outline = strip->palette().color(QPalette::Highlight);
    const int y = ub.row * window::AnnotationStrip::RowHeight + 9;
    QCOMPARE(picture.pixelColor(ub.left + 1, y), outline);
    // G was the choice before, so its edge must have lost the highlight: one box is outlined at a
    // time.
    QVERIFY(picture.pixelColor(g.left + 1, g.row * window::AnnotationStrip::RowHeight + 9) != outline);
}

void AnnotationFinderTest::storedTableHoldsTheRowsShown()
{
    panel_->Finder->DecoderChoice->setCurrentIndex(panel_->Finder->DecoderChoice->findText(QStringLiteral("uart")));
    Search(QStringLiteral("^[a-z,]$"), true);
    // An order other than that of time, so the file matches only if it is written as the table is
    // sorted.
    panel_->Finder->Table->sortByColumn(Column::TextColumn, Qt::DescendingOrder);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hits.csv"));
    panel_->Finder->StoreCsv(path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The empty piece after a final line end is dropped, so the count is that of the head and the
    // rows.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 14); // the head and the 12 letters and the comma
    QStringList shown;
    for (int row = 0; row < testsupport::ShownRows(*panel_); ++row) {
        QStringList cells;
        for (int column = 0; column < decode::AnnotationModel::ColumnCount; ++column)
            cells << testsupport::Cell(*panel_, row, column);
        shown << cells.join(u',');
    }
    // The cells were joined without quoting, so the row whose text is a comma ends in two bare
    // commas. It is the tenth character: 100 + 9 * 100 is its start bit, and its data begins at
    // 1010.
    shown.replace(shown.indexOf(QStringLiteral("uart,RX,1010,1090,1010,1090,,")),
                  QStringLiteral("uart,RX,1010,1090,1010,1090,\",\"")); // quoted in the file
    QCOMPARE(lines.mid(1), shown);
    QVERIFY(lines[1].endsWith(u",u")); // in the order shown: the text column falling
}

void AnnotationFinderTest::instancesAreNumberedEverywhere()
{
    decode::DecoderStack second = testsupport::DemoUart();
    second.layers[0].channels[QStringLiteral("rx")] = 2; // PWM, which gives no text
    QVERIFY(testsupport::WaitForResult(panel_, [&] {
        panel_->SetConfig({testsupport::DemoUart(), DemoSpi(), second});
    }));
    // Only a decoder present more than once gets numbers, counted in the order of the
    // configuration. The spi between the two uarts keeps its bare name and does not use up a
    // number.
    QCOMPARE(panel_->Layers->item(0)->text(), QStringLiteral("uart #1"));
    QCOMPARE(panel_->Layers->item(1)->text(), QStringLiteral("spi"));
    QCOMPARE(panel_->Layers->item(2)->text(), QStringLiteral("uart #2"));
    QStringList labels;
    for (const decode::StripRow& row : panel_->Strip->Rows())
        labels << row.label;
    QVERIFY2(labels.contains(QStringLiteral("uart #1: RX")), qPrintable(labels.join(u';')));
    QVERIFY(labels.contains(QStringLiteral("spi: MOSI data")));
    QCOMPARE(testsupport::Cell(*panel_, testsupport::RowOfText(*panel_, QStringLiteral("G")), Column::DecoderColumn),
             QStringLiteral("uart #1"));
    // Above 0, not just found: index 0 is the entry for all decoders.
    QVERIFY(panel_->Finder->DecoderChoice->findText(QStringLiteral("uart #2")) > 0);
}

void AnnotationFinderTest::zeroWidthAnnotationsAreMarks()
{
    NewCapture(sim::TriggeredCapture(sim::SourceFor(sim::Pattern::I2c, 0), sim::TriggerSearchSamples, 0).Samples);
    QVERIFY(testsupport::WaitForResult(panel_, [&] {
        panel_->SetConfig({{{{QStringLiteral("i2c"), {{QStringLiteral("scl"), 0}, {QStringLiteral("sda"), 1}}, {}}}}});
    }));
    QStringList kinds; // the short texts of the annotations drawn as marks
    int labelled = 0;
    // Boxes are placed relative to the view, so they are fetched again after each scroll. A mark
    // may turn up in more than one view, which is why the checks after the loop ask only whether
    // marks were seen, not how many.
    for (int viewStart = 0; viewStart <= capture::ScrollMaximum(false); viewStart += 400) {
        form_->Capture.SetViewStart(viewStart);
        const auto& boxes = panel_->Strip->Boxes();
        for (const window::StripBox& mark : boxes) {
            // A negative mark means an ordinary box with a width.
            if (mark.mark < 0)
                continue;
            const decode::Annotation& a = panel_->Result().annotations[std::size_t(mark.annotation)];
            QCOMPARE(a.start, a.end);
            // For instance, a start at sample 450 seen from view start 400 is drawn at (450 - 400)
            // * 3 = 150.
            QCOMPARE(mark.mark, int(a.start - viewStart) * 3);
            kinds << a.texts.back();
            if (mark.text.isEmpty())
                continue;
            // Its text beside it, where no box of the row lies.
            ++labelled;
            QCOMPARE(mark.text, a.texts.back());
            // The text begins one pixel to the right of the mark's own half width.
            const int textLeft = mark.mark + window::StripMarkHalfWidth + 1;
            QVERIFY(mark.right > textLeft);
            // Another box passes if it is a mark itself, lies in another row, or keeps clear of
            // the text's span; touching an end of the span is allowed.
            for (const window::StripBox& box : boxes)
                QVERIFY(box.mark >= 0 || box.row != mark.row || box.right <= textLeft || box.left >= mark.right);
        }
    }
    // In I2C notation S and P are the start and stop conditions, events at a moment and without a
    // length.
    QVERIFY2(kinds.contains(QStringLiteral("S")) && kinds.contains(QStringLiteral("P")), qPrintable(kinds.join(u' ')));
    QVERIFY(labelled > 0);
}

void AnnotationFinderTest::stripGrowsWithItsRowsUpToALimit()
{
    // A function, not a stored number, because the strip's rows change with each SetConfig below.
    const auto rows = [&] { return int(panel_->Strip->Rows().size()); };
    QCOMPARE(panel_->StripArea->height(), rows() * window::AnnotationStrip::RowHeight);
    QVERIFY(testsupport::WaitForResult(panel_, [&] { panel_->SetConfig({testsupport::DemoUart()}); }));
    QCOMPARE(rows(), 2);
    QCOMPARE(panel_->StripArea->height(), 2 * window::AnnotationStrip::RowHeight);
    QVERIFY(testsupport::WaitForResult(panel_, [&] {
        panel_->SetConfig({testsupport::DemoUart(), DemoSpi(), testsupport::DemoUart(), testsupport::DemoUart()});
    }));
    // Makes sure that the limit is really exceeded; otherwise the next comparison would say
    // nothing about it.
    QVERIFY(rows() > window::AnnotationStrip::ShownRowLimit);
    QCOMPARE(panel_->StripArea->height(), window::AnnotationStrip::ShownRowLimit * window::AnnotationStrip::RowHeight);
    QCOMPARE(panel_->Strip->height(), rows() * window::AnnotationStrip::RowHeight); // the rest scrolls
}

void AnnotationFinderTest::radixOfADecoderWithoutFormat()
{
    panel_->Layers->setCurrentRow(1); // spi
    // Looked up after the layer is chosen, since the settings offered depend on that layer's
    // decoder.
    auto* radix = panel_->Settings->findChild<QComboBox*>(QStringLiteral("radix"));
    QVERIFY(radix);
    QCOMPARE(radix->currentText(), QStringLiteral("Hex"));
    // A new radix changes the texts of the annotations, and these are shown with a new result, so
    // the change has to be waited for.
    QVERIFY(testsupport::WaitForResult(panel_,
                                       [&] { radix->setCurrentIndex(radix->findText(QStringLiteral("Dezimal"))); }));
    QCOMPARE(panel_->Config()[1].layers[0].shownAs, decode::Radix::Decimal);
    // Hexadecimal A5 is 10 * 16 + 5 = 165.
    QVERIFY(testsupport::RowOfText(*panel_, QStringLiteral("165")) >= 0); // A5
    QCOMPARE(testsupport::RowOfText(*panel_, QStringLiteral("A5")), -1);
    const auto& boxes = panel_->Strip->Boxes();
    QVERIFY(std::any_of(boxes.begin(), boxes.end(), [](const window::StripBox& b) { return b.text == u"165"; }));
    // uart has a format option of its own, which is what it offers.
    panel_->Layers->setCurrentRow(0);
    // findChild finds hidden widgets too, so spi's radix choice must be gone from the settings,
    // not merely out of sight.
    QVERIFY(!panel_->Settings->findChild<QComboBox*>(QStringLiteral("radix")));
    QVERIFY(panel_->Settings->findChild<QComboBox*>(QStringLiteral("option-format")));
}

// Supplies main() with an application object. The .moc file is included below because the Q_OBJECT
// class is declared in this source file and not in a header.
QTEST_MAIN(AnnotationFinderTest)
#include "test_annotationfinder.moc"
