// SPDX-License-Identifier: GPL-3.0-or-later
// The "Dekoder" button and the decoder window over the main window's capture: choosing and
// stacking decoders, the strip in the digital area's columns, the table's double-click, rates.
#include "tests/support/DeviceWindow.h"
#include "tests/support/TestCaptures.h"
#include "tests/window/DecoderWindowFixture.h"

#include "decode/AnnotationModel.h"
#include "decode/DecoderCatalog.h"
#include "window/AnnotationFinder.h"
#include "window/AnnotationStrip.h"
#include "window/DecoderPanel.h"
#include "window/DecoderSettings.h"
#include "window/DecoderWindow.h"
#include "window/MeasurementsPanel.h"
#include "window/PaintBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <future>

// Drives the main window and its decoder window as a user would and checks what each then shows.
// The usual path is OpenPanel, then a change made inside WaitForResult, which runs the change and
// waits for the decode it sets off, then a look at the table, the strip, the markers or the
// configuration. Zoom, scrolling and markers are checked without such a wait, so they must take
// effect at once. The main window is opened and closed around the tests by init and cleanup, while
// the decoder catalog belongs to the whole process and stays filled once loaded.
class DecoderWindowTest : public testsupport::DecoderWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareProcess(); }
    // Qt Test calls this before each test and each data row, so tests may count on the start
    // state: the double-click test clicks ZoomX4 without looking whether it is already on.
    void init() { OpenMainWindow(); }
    void cleanup() { CloseMainWindow(); }

    // Tests run in the order of declaration. This one needs the catalog still empty, so it has to
    // stay ahead of the tests that call OpenPanel.
    void buttonOpensOneWindowAndStartsTheDecoders();
    void chooseDecoderChannelAndOptions();
    void stripFollowsViewAndZoom();
    void doubleClickShowsTheAnnotation_data();
    void doubleClickShowsTheAnnotation();
    void rateChangeDecodesAgain();
    void missingChannelShowsItsMessage();
    void stackAndRemove();
    void measurementsFollowMarkersAndRate();
    void closingTheMainWindowEndsTheProgram();
};

void DecoderWindowTest::buttonOpensOneWindowAndStartsTheDecoders()
{
    QToolButton* button = form_->Dekoder;
    QCOMPARE(button->text(), QStringLiteral("Dekoder"));
    QVERIFY(button->font().bold());
    QVERIFY(button->autoRaise());
    // Without a focus policy a click on the button leaves the keyboard focus where it was.
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    QCOMPARE(button->parentWidget(), form_->ButtonPanel);
    QVERIFY(button->geometry().left() > form_->ZoomX4->geometry().right());
    QVERIFY(form_->ButtonPanel->rect().contains(button->geometry()));
    // The window's start does not start the decoder process, which brings the catalog.
    QVERIFY(decode::InstalledDecoders().empty());

    // The decoders load off the window's thread: the window is there before they are.
    form_->Dekoder->click();
    // The test handles no events between the click and these three checks, so they see the window
    // in its waiting state: visible, without a list, and with nothing that could be added.
    QVERIFY(form_->DecoderWindow()->isVisible());
    QVERIFY(!form_->DecoderWindow()->Decoders->HasDecoderList());
    QVERIFY(!form_->DecoderWindow()->Decoders->AddButton->isEnabled());
    QVERIFY(OpenPanel());
    window::DecoderWindow* opened = form_->DecoderWindow();
    QVERIFY(!decode::InstalledDecoders().empty());
    QCOMPARE(opened->windowTitle(), QStringLiteral("Protokolldekoder"));
    QVERIFY(opened->isWindow() && opened->isVisible() && !opened->isModal());
    QCOMPARE(opened->Parts->indexOf(opened->Decoders), 0);
    // Hiding and clicking again must bring back the same object. A second window would fail the
    // pointer comparison.
    opened->hide();
    form_->Dekoder->click();
    QCOMPARE(form_->DecoderWindow(), opened);
    QVERIFY(opened->isVisible());
}

void DecoderWindowTest::chooseDecoderChannelAndOptions()
{
    window::DecoderPanel* panel = OpenPanel();
    QTest::keyClicks(panel->Filter, QStringLiteral("UART"));
    // The filter hides entries and does not remove them, so count() still covers the whole list
    // and the visible ones have to be counted by hand. The upper bound of 10 fails if the filter
    // hides nothing.
    int shown = 0;
    for (int i = 0; i < panel->Available->count(); ++i)
        if (!panel->Available->item(i)->isHidden()) {
            ++shown;
            QVERIFY(panel->Available->item(i)->text().contains(QStringLiteral("uart"), Qt::CaseInsensitive));
        }
    QVERIFY(shown >= 1 && shown < 10);
    // The blank after the id ends the match there, so a decoder whose id merely begins with these
    // letters is not found as well.
    const auto uart = panel->Available->findItems(QStringLiteral("uart "), Qt::MatchStartsWith);
    QCOMPARE(uart.size(), 1);
    panel->Available->setCurrentItem(uart[0]);
    QVERIFY(panel->AddButton->isEnabled());
    QVERIFY(testsupport::WaitForResult(panel, [&] { panel->AddButton->click(); }));
    QCOMPARE(panel->Layers->count(), 1);

    // The settings widgets are found by object names made of "channel-" or "option-" and the
    // decoder's own id. The three pointers are used across several decodes below, so a changed
    // setting must not rebuild the widgets.
    auto* rx = panel->Settings->findChild<QComboBox*>(QStringLiteral("channel-rx"));
    auto* baud = panel->Settings->findChild<QLineEdit*>(QStringLiteral("option-baudrate"));
    auto* format = panel->Settings->findChild<QComboBox*>(QStringLiteral("option-format"));
    QVERIFY(rx && baud && format);
    QCOMPARE(rx->count(), 9); // none, CH 0 .. CH 7
    QCOMPARE(rx->currentText(), QStringLiteral("keiner"));
    QCOMPARE(baud->text(), QStringLiteral("115200")); // the decoder's default
    QVERIFY(testsupport::WaitForResult(panel, [&] { rx->setCurrentIndex(rx->findText(QStringLiteral("CH 0"))); }));
    QVERIFY(
        testsupport::WaitForResult(panel, [&] { format->setCurrentIndex(format->findText(QStringLiteral("ascii"))); }));
    // setText alone does not emit editingFinished, which Qt sends on Return or loss of focus. The
    // test emits it itself to have the new rate taken over.
    QVERIFY(testsupport::WaitForResult(panel, [&] {
        baud->setText(QStringLiteral("100000"));
        emit baud->editingFinished();
    }));
    QCOMPARE(testsupport::TableTexts(*panel, QStringLiteral("rx-data")), QStringLiteral("Guten Tag, Welt!"));
    const int g = testsupport::RowOfText(*panel, QStringLiteral("G"));
    QVERIFY(g >= 0);
    // At 100000 baud a bit lasts 10 µs, which is 10 samples at 1 µs each. The eight data bits of
    // 'G' therefore take 80 samples, 110 to 190, and the sample columns and the time columns hold
    // the same numbers.
    const QStringList expected{"uart", "RX", "110", "190", "110", "190", "G"};
    for (int column = 0; column < expected.size(); ++column)
        QCOMPARE(testsupport::Cell(*panel, g, column), expected[column]);
    QCOMPARE(panel->Finder->Shown().headerData(4, Qt::Horizontal).toString(),
             QStringLiteral("Start (µs\nnach Trigger)"));
}

void DecoderWindowTest::stripFollowsViewAndZoom()
{
    window::DecoderPanel* panel = OpenPanel();
    QVERIFY(testsupport::WaitForResult(panel, [&] { panel->SetConfig({testsupport::DemoUart()}); }));
    // Right of its label column the strip is exactly as wide as the digital area, so a sample
    // falls on the same column in both.
    QCOMPARE(panel->Strip->width() - window::AnnotationStrip::LabelWidth, form_->PaintBox1->width());
    // Each case: view start, zoom, then where the 'G' byte (samples 110..190) must be.
    struct Case {
        int viewStart;
        bool zoom;
        // Pixel columns counted without the label column: (sample - viewStart) times 3, or times
        // 12 when zoomed. From view 100 unzoomed, 110 gives 30 and 190 gives 270. From view 150
        // zoomed, 110 lies left of the view and is cut to 0, while 190 gives 480.
        int left, right;
    };
    for (const Case& c :
         {Case{0, false, 330, 570}, Case{100, false, 30, 270}, Case{100, true, 120, 1080}, Case{150, true, 0, 480}}) {
        // A click toggles the zoom, so it is made only when the state differs from the case's.
        if (form_->ZoomX4->isChecked() != c.zoom)
            form_->ZoomX4->click();
        // Set after the zoom, so that the case's view start holds whatever the zoom did to the
        // scroll bar. The boxes are read right afterwards, so the strip must have followed by the
        // time setValue returns.
        form_->ScrollBar1->setValue(c.viewStart);
        const auto& boxes = panel->Strip->Boxes();
        const auto g =
            std::find_if(boxes.begin(), boxes.end(), [](const window::StripBox& b) { return b.text == u"G"; });
        QVERIFY2(g != boxes.end(), qPrintable(QString::number(c.viewStart)));
        QCOMPARE(g->left, c.left);
        QCOMPARE(g->right, c.right);
        QCOMPARE(panel->Strip->Rows()[std::size_t(g->row)].label, QStringLiteral("uart: RX"));
    }
}

void DecoderWindowTest::doubleClickShowsTheAnnotation_data()
{
    // The names given here are those that QFETCH and QTEST look up in the test itself, so both
    // places have to change together.
    QTest::addColumn<bool>("zoom");
    QTest::addColumn<int>("viewStart");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expectedStart");
    // Markers are pixel columns in the view after the double-click, 3 a sample or 12 when zoomed.
    // For '!' that is (1610 - 1552) * 3 = 174 and (1690 - 1552) * 3 = 414.
    QTest::addColumn<int>("marker1X");
    QTest::addColumn<int>("marker2X");
    // The time between the two marker columns at 1 µs a sample. With the end clamped to column
    // 1343, (1343 - 720) / 12 is 51.9 samples, shown as 52 µs and not the byte's full 80.
    QTest::addColumn<QString>("deltaTime");
    // '!' lies at 1610..1690: the view moves as far as the scroll range goes.
    QTest::newRow("scrolls to the end") << false << 0 << "!" << 1552 << 174 << 414 << QStringLiteral("80 µs");
    // 'G' at 110..190 is in a view from 100: the view stays.
    QTest::newRow("in view") << false << 100 << "G" << 100 << 30 << 270 << QStringLiteral("80 µs");
    // Zoomed, the view 650..761 holds the start of 'T' (710..790) but not its end, which clamps.
    QTest::newRow("end clamps") << true << 650 << "T" << 650 << 720 << 1343 << QStringLiteral("52 µs");
}

void DecoderWindowTest::doubleClickShowsTheAnnotation()
{
    QFETCH(bool, zoom);
    QFETCH(int, viewStart);
    QFETCH(QString, text);
    window::DecoderPanel* panel = OpenPanel();
    QVERIFY(testsupport::WaitForResult(panel, [&] { panel->SetConfig({testsupport::DemoUart()}); }));
    if (zoom)
        form_->ZoomX4->click();
    form_->ScrollBar1->setValue(viewStart);
    QVERIFY(QTest::qWaitForWindowExposed(form_->DecoderWindow()));

    const int row = testsupport::RowOfText(*panel, text);
    QVERIFY(row >= 0);
    QTableView* table = panel->Finder->Table;
    // visualRect answers in viewport coordinates, so the row has to be scrolled into view before
    // its centre can be clicked.
    table->scrollTo(table->model()->index(row, 0));
    QCoreApplication::sendPostedEvents(); // lets the table lay itself out and scroll
    const QRect cell = table->visualRect(table->model()->index(row, 0));
    // The item view takes a double-click on a cell that was not pressed before as a plain press,
    // hence the single click first.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());

    QTEST(form_->Capture.ViewStart(), "expectedStart");
    // The double-click moves the view from the capture's side, and the scroll bar has to follow
    // it.
    QCOMPARE(form_->ScrollBar1->value(), form_->Capture.ViewStart());
    QTEST(form_->Capture.Marker1X(), "marker1X");
    QTEST(form_->Capture.Marker2X(), "marker2X");
    QTEST(form_->DeltaTime->text(), "deltaTime");
}

void DecoderWindowTest::rateChangeDecodesAgain()
{
    window::DecoderPanel* panel = OpenPanel();
    decode::DecoderStack spi{{{QStringLiteral("spi"),
                               {{QStringLiteral("clk"), 3}, {QStringLiteral("mosi"), 4}, {QStringLiteral("cs"), 5}},
                               {}}}};
    QVERIFY(testsupport::WaitForResult(panel, [&] { panel->SetConfig({spi}); }));
    // Changing the rate is the only action here, so the result waited for shows that the rate
    // alone starts a new decode.
    QVERIFY(testsupport::WaitForResult(panel, [&] { form_->SampleRate->setCurrentIndex(13); })); // 16 ms
    QCOMPARE(panel->Finder->Shown().headerData(4, Qt::Horizontal).toString(),
             QStringLiteral("Start (ms\nnach Trigger)"));
    const int row = testsupport::RowOfText(*panel, QStringLiteral("A5"));
    QVERIFY(row >= 0);
    QCOMPARE(testsupport::Cell(*panel, row, 2), QStringLiteral("208"));
    // The sample number stays and only the time is scaled: sample 208 at 16 ms a sample is 3328 ms
    // after the trigger.
    QCOMPARE(testsupport::Cell(*panel, row, 4), QString::number(208 * 16));
}

void DecoderWindowTest::missingChannelShowsItsMessage()
{
    window::DecoderPanel* panel = OpenPanel();
    // Only scl is assigned. The decode still ends with a result, which carries the error as a
    // single strip box under the decoder's label and adds no table row.
    QVERIFY(testsupport::WaitForResult(panel, [&] {
        panel->SetConfig({{{{QStringLiteral("i2c"), {{QStringLiteral("scl"), 0}}, {}}}}});
    }));
    QCOMPARE(testsupport::ShownRows(*panel), 0);
    const auto& boxes = panel->Strip->Boxes();
    QCOMPARE(boxes.size(), 1u);
    QVERIFY(boxes[0].error);
    QCOMPARE(boxes[0].text, QStringLiteral("Kanal fehlt: sda"));
    QCOMPARE(panel->Strip->Rows()[std::size_t(boxes[0].row)].label, QStringLiteral("i2c"));
}

void DecoderWindowTest::stackAndRemove()
{
    window::DecoderPanel* panel = OpenPanel();
    decode::DecoderStack spi{{{QStringLiteral("spi"),
                               {{QStringLiteral("clk"), 3}, {QStringLiteral("mosi"), 4}, {QStringLiteral("cs"), 5}},
                               {}}}};
    QVERIFY(testsupport::WaitForResult(panel, [&] { panel->SetConfig({spi, testsupport::DemoUart()}); }));
    // Layers lists the layers of all stacks in one run, while Config() groups them by stack. Once
    // spiflash is stacked, row 0 is spi, row 1 spiflash and row 2 uart.
    panel->Layers->setCurrentRow(0); // spi
    panel->Available->setCurrentItem(panel->Available->findItems(QStringLiteral("spiflash "), Qt::MatchStartsWith)[0]);
    QVERIFY(panel->StackButton->isEnabled());
    QVERIFY(!panel->AddButton->isEnabled()); // it reads no samples
    QVERIFY(testsupport::WaitForResult(panel, [&] { panel->StackButton->click(); }));
    // Stacking lengthens the first stack and does not add a stack of its own.
    QCOMPARE(panel->Config()[0].layers.size(), 2u);
    QCOMPARE(panel->Config()[0].layers[1].id, QStringLiteral("spiflash"));
    QVERIFY(std::any_of(panel->Result().annotations.begin(), panel->Result().annotations.end(),
                        [](const decode::Annotation& a) { return a.decoder == u"spiflash"; }));

    panel->Layers->setCurrentRow(2); // uart: spiflash does not read what it writes
    QVERIFY(!panel->StackButton->isEnabled());

    panel->Layers->setCurrentRow(0); // spi, and spiflash on it, go
    // Removing a layer takes those above it along, since they read its output. The emptied stack
    // goes too, so uart moves from index 1 to 0 and its text must still be decoded.
    QVERIFY(testsupport::WaitForResult(panel, [&] { panel->RemoveButton->click(); }));
    QCOMPARE(panel->Config().size(), 1u);
    QCOMPARE(panel->Config()[0].layers[0].id, QStringLiteral("uart"));
    QCOMPARE(panel->Layers->count(), 1);
    QCOMPARE(testsupport::TableTexts(*panel, QStringLiteral("rx-data")), QStringLiteral("Guten Tag, Welt!"));
}

// The generated main needs only the class declaration, so the two tests defined after it still
// run.
QTEST_MAIN(DecoderWindowTest)
void DecoderWindowTest::measurementsFollowMarkersAndRate()
{
    OpenPanel();
    auto* table = form_->DecoderWindow()->Measurements->findChild<QTableWidget*>(QStringLiteral("MeasurementTable"));
    QVERIFY(table);
    // Rows are channels. The text is fetched anew on each call, so the checks follow the table as
    // markers, zoom and rate change.
    const auto cell = [table](int channel, int column) { return table->item(channel, column)->text(); };
    // Markers through the digital area's own mouse handling, three pixels a sample: samples 0 and 40.
    QTest::mouseClick(form_->PaintBox1, Qt::RightButton, {}, QPoint(0, 10));
    // Column 120 is sample 40 at three pixels a sample. Zoomed to twelve it is sample 10, and of
    // the rising edges only the one at 5 is left.
    QTest::mouseClick(form_->PaintBox1, Qt::LeftButton, {}, QPoint(120, 10));
    QCOMPARE(cell(1, 0), QStringLiteral("CH 1"));
    QCOMPARE(cell(1, 3), QStringLiteral("10 µs")); // the demo clock's shortest period
    QCOMPARE(cell(1, 1), QStringLiteral("4"));     // rising edges at 5, 15, 25, 35
    // Zoomed, the same columns are a quarter of the samples: 0 .. 10 hold one period.
    form_->ZoomX4->click();
    QCOMPARE(cell(1, 1), QStringLiteral("1"));
    form_->ZoomX4->click();
    form_->SampleRate->setCurrentIndex(1); // 2 µs a sample
    // The period is still 10 samples, now 2 µs each, which makes 20 µs and so 50 kHz. The markers
    // need not be set again.
    QCOMPARE(cell(1, 3), QStringLiteral("20 µs"));
    QCOMPARE(cell(1, 6), QStringLiteral("50 kHz"));
}

void DecoderWindowTest::closingTheMainWindowEndsTheProgram()
{
    OpenPanel();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QVERIFY(form_->DecoderWindow()->isVisible());
    // The program's own event loop ends when its last quitting window closes; the decoder window
    // must not keep it running.
    QTimer::singleShot(0, form_.get(), [this] { form_->close(); });
    // If the decoder window kept the loop running, exec would never return. After ten seconds the
    // timer ends it with code 1, so the test fails and does not hang.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    watchdog.start(10000);
    // The close was queued above because it has to happen inside this loop: a quit requested
    // before exec starts would have no effect.
    QCOMPARE(QApplication::exec(), 0);
}

#include "test_decoderwindow.moc"
