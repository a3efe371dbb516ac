// SPDX-License-Identifier: GPL-3.0-or-later
// The "Aufnahmen" button and window: the list newest first, a capture chosen there shown as loading
// it would, stepping with Alt+Links and Alt+Rechts from the main window, and "Leeren".
#include "capture/CaptureHistory.h"
#include "capture/SampleRates.h"
#include "capture/SamplingFile.h"
#include "tests/support/Captures.h"
#include "tests/support/ConfigHome.h"
#include "tests/support/DialogScript.h"
#include "tests/support/Wait.h"
#include "tests/support/Windows.h"
#include "tests/window/KeptHistory.h"
#include "window/Application.h"
#include "window/HistoryBrowser.h"
#include "window/HistoryModel.h"
#include "window/HistoryWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QFrame>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

using capture::CaptureHistory;

// Kept oldest first; the third came in with bytes missing.
const QList<capture::Recording> Kept{
    {testsupport::Pattern(3), 120, 2, 0},
    {testsupport::Ramp(5), -256, 7, 0},
    {testsupport::Pattern(11), 1999, 4, 640},
};

// The second k sets the order: Kept[0] at 17:30:00 is the oldest, Kept[2] at 17:30:02 the newest.
// k must stay below 60, or the QTime is invalid.
QDateTime TimeOf(int k)
{
    return QDateTime(QDate(2026, 12, 20), QTime(17, 30, k), Qt::LocalTime);
}

} // namespace

// Each test gets three kept captures of its own: init writes them and opens a window on them,
// cleanup takes both away again. Row r of the list stands for Kept[2 - r], so row 0 is Kept[2],
// and row 1 is Kept[1] counted from either end.
class HistoryWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { window::SetUpApplication(); }
    void init();
    void cleanup();
    void buttonUnderDekoderOpensTheWindow();
    void listsNewestFirstWithTheIncompleteMarked_data();
    void listsNewestFirstWithTheIncompleteMarked();
    void aLoadedFileComesOnTop();
    void choosingOneShowsItAsLoadingWould();
    void theListTakingTheFocusChoosesNothing();
    void altArrowsStepThroughTheHistory();
    void leerenAsksFirst();

private:
    // Goes through form_, so it may be called only while a window is open, between init and
    // cleanup.
    window::HistoryModel& Model() { return *form_->History()->Model; }
    window::HistoryWindow* OpenWindow();

    // Declared in the order init fills them. Members are destroyed last to first, so here too the
    // window goes before the folder and the settings it was opened on.
    std::unique_ptr<QTemporaryDir> data_;
    std::unique_ptr<testsupport::KeptHere> kept_;
    std::unique_ptr<testsupport::ConfigHome> config_;
    std::unique_ptr<TForm1> form_;
};

void HistoryWindowTest::init()
{
    data_ = std::make_unique<QTemporaryDir>();
    kept_ = std::make_unique<testsupport::KeptHere>(data_->path());
    config_ = std::make_unique<testsupport::ConfigHome>();
    // DefaultFolder() is asked only once kept_ stands, so that the captures go where the window
    // will look for them.
    CaptureHistory history(CaptureHistory::DefaultFolder());
    // Keep returns something true on failure, hence the negation. Capture 1 gets a file name as
    // its source, the others a port, so the list has both kinds to show.
    for (int k = 0; k < Kept.size(); ++k)
        QVERIFY(!history.Keep(Kept[k], TimeOf(k), k == 1 ? QStringLiteral("alt.dat") : QStringLiteral("COM6"), 0));
    form_ = testsupport::OpenDisconnectedWindow();
    QVERIFY(form_);
    // The rows may arrive after the window has opened. Waiting here lets every test use rows 0 to
    // 2 at once.
    QVERIFY(testsupport::WaitFor([&] { return Model().rowCount() == Kept.size(); }));
}

void HistoryWindowTest::cleanup()
{
    // Last made, first gone: the window must not outlive the settings and the folder it works on.
    form_.reset();
    config_.reset();
    kept_.reset();
    data_.reset();
}

window::HistoryWindow* HistoryWindowTest::OpenWindow()
{
    // click() runs the button's handler before it returns, so the window can be handed out on the
    // next line. The shortcut clicks only after a delay and would need a wait.
    form_->Aufnahmen->click();
    return form_->HistoryWindow();
}

void HistoryWindowTest::buttonUnderDekoderOpensTheWindow()
{
    QToolButton* button = form_->Aufnahmen;
    QCOMPARE(button->text(), QStringLiteral("Aufnahmen"));
    QCOMPARE(button->parentWidget(), form_->ButtonPanel);
    // The button ends at x 1391 and y 55, inside a panel 1398 wide and 57 high. The two checks on
    // rectangles below also catch a neighbour or a frame that moved.
    QCOMPARE(button->geometry(), QRect(1324, 41, 68, 15));
    QCOMPARE(button->font(), form_->Dekoder->font());
    QVERIFY(button->autoRaise());
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    QVERIFY(form_->ButtonPanel->contentsRect().contains(button->geometry()));
    QVERIFY(!button->geometry().intersects(form_->Dekoder->geometry()));
    // The window is made on first use. Without this check the wait below could pass on one that
    // was there from the start.
    QVERIFY(!form_->HistoryWindow());

    // A window's shortcuts act only while it is active, so the key press has to wait for the
    // activation.
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QTest::keyClick(form_.get(), Qt::Key_H, Qt::ControlModifier);
    // A button's shortcut clicks it after the short press it shows.
    QVERIFY(testsupport::WaitFor([&] { return form_->HistoryWindow() && form_->HistoryWindow()->isVisible(); }));
    window::HistoryWindow* opened = form_->HistoryWindow();
    // Not modal, so the main window can still be used while the list is open.
    QVERIFY(opened && opened->isWindow() && opened->isVisible() && !opened->isModal());
    QCOMPARE(opened->windowTitle(), QStringLiteral("Aufnahmen"));
    // Compares the pointers: list and main window work on one model, so their rows cannot differ.
    QCOMPARE(opened->List->model(), form_->History()->Model);
    QCOMPARE(opened->Parts->indexOf(opened->List), 0);
    // Below the main window, never over its drawing areas.
    QVERIFY(opened->geometry().top() > form_->geometry().bottom());
    opened->hide();
    // A second click brings back the same object and does not build a new window.
    button->click();
    QCOMPARE(form_->HistoryWindow(), opened);
    QVERIFY(opened->isVisible());
}

void HistoryWindowTest::listsNewestFirstWithTheIncompleteMarked_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("texts");
    // The seconds go in as text to keep their leading zero: arg(2) would give 17:30:2 where the
    // list shows 17:30:02.
    const QString time = QStringLiteral("20.12.2026 17:30:%1");
    // Row 0 is Kept[2]: rate index 4, trigger 1999 and 640 bytes missing, which makes it the only
    // row with a remark.
    QTest::newRow("newest, incomplete") << 0
                                        << QStringList{time.arg(u"02"), capture::SampleRateText(4),
                                                       QStringLiteral("1999"), QStringLiteral("COM6"),
                                                       QStringLiteral("unvollständig: 640 Bytes fehlen")};
    // Row 1 is Kept[1]. Its trigger of -256 lies before the first sample and is still shown as the
    // plain number.
    QTest::newRow("a file, no trigger") << 1
                                        << QStringList{time.arg(u"01"), capture::SampleRateText(7),
                                                       QStringLiteral("-256"), QStringLiteral("alt.dat"), QString()};
    QTest::newRow("oldest") << 2
                            << QStringList{time.arg(u"00"), capture::SampleRateText(2), QStringLiteral("120"),
                                           QStringLiteral("COM6"), QString()};
}

void HistoryWindowTest::listsNewestFirstWithTheIncompleteMarked()
{
    QFETCH(int, row);
    QFETCH(QStringList, texts);
    QStringList shown;
    // Runs over the model's own column count, so a column added there makes the lists differ in
    // length and fails the test.
    for (int column = 0; column < window::HistoryModel::ColumnCount; ++column)
        shown << Model().index(row, column).data().toString();
    QCOMPARE(shown, texts);
}

void HistoryWindowTest::aLoadedFileComesOnTop()
{
    // Opened before the file is loaded, so the last check sees an open list follow the new row.
    window::HistoryWindow* opened = OpenWindow();
    const QString path = data_->filePath(QStringLiteral("neu.dat"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(capture::ToByteArray(capture::EncodeSamplingFile(1, 42, testsupport::Ramp(9))));
    // QFile buffers what is written; closing it puts the bytes on disk before the window reads
    // them.
    file.close();
    // The answer is laid ready before the click, because the file dialog opens within it.
    testsupport::DialogScript script({testsupport::ChooseFile(path)});
    script.Run([&] { form_->BtnLoad->click(); });
    QVERIFY(testsupport::WaitFor([&] { return Model().rowCount() == Kept.size() + 1; }));
    QCOMPARE(Model().index(0, window::HistoryModel::SourceColumn).data().toString(), QStringLiteral("neu.dat"));
    QCOMPARE(Model().index(0, window::HistoryModel::TriggerColumn).data().toInt(), 42);
    // The loaded capture is also the current row, so the next step back starts from it.
    QCOMPARE(opened->List->currentIndex().row(), 0);
}

// Samples, trigger and rate come from the history; view, zoom and markers stay; Store stores it.
void HistoryWindowTest::choosingOneShowsItAsLoadingWould()
{
    window::HistoryWindow* opened = OpenWindow();
    // A new window has zoom off and its view at 0, so a choice that reset either of them would
    // show below.
    form_->Capture.SetZoom(true);
    form_->Capture.SetViewAndMarkers(300, 100, 700);
    // visualRect gives viewport coordinates, so the click must go to the viewport and not to the
    // table itself.
    const QRect cell = opened->List->visualRect(Model().index(1, window::HistoryModel::SourceColumn));
    QTest::mouseClick(opened->List->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(form_->Capture.Whole() == Kept[1]);
    QCOMPARE(form_->SampleRate->currentIndex(), 7);
    QCOMPARE(form_->Capture.ViewStart(), 300);
    QVERIFY(form_->Capture.Zoom());
    QCOMPARE(form_->Capture.Marker1X(), 100);
    QCOMPARE(form_->Capture.Marker2X(), 700);

    const QString stored = data_->filePath(QStringLiteral("gezeigt.dat"));
    testsupport::DialogScript script({testsupport::ChooseFile(stored)});
    script.Run([&] { form_->BtnStore->click(); });
    const capture::SamplingFileRead read = capture::ReadSamplingFile(stored);
    QVERIFY(!read.error);
    QVERIFY(read.record.samples == Kept[1].Samples);
    // The file holds the trigger in 16 unsigned bits: -256 is stored as 65536 - 256 = 65280.
    QCOMPARE(read.record.triggerPos, static_cast<std::uint16_t>(-256));
}

// A view that gains the focus makes its first row current; only a choice may change what is shown.
void HistoryWindowTest::theListTakingTheFocusChoosesNothing()
{
    // A copy, not a reference, or the comparisons below would set the capture against itself.
    const capture::Recording shown = form_->Capture.Whole();
    window::HistoryWindow* opened = OpenWindow();
    // As Tab or the window's activation gives it; offscreen windows need not take the focus.
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(opened->List, &focus);
    QVERIFY(form_->Capture.Whole() == shown);
    QVERIFY(!form_->History()->Chosen());

    // The counterpart: a key press in the list is a choice and does change the capture shown, so
    // the checks above did not pass on a dead list.
    QTest::keyClick(opened->List, Qt::Key_Down);
    QCOMPARE(form_->History()->Chosen()->Taken, form_->Capture.Whole());
    QVERIFY(!(form_->Capture.Whole() == shown));
}

// Alt+Links goes to older captures and Alt+Rechts to newer ones, even from the scroll bar, whose
// own keys stay as they were.
void HistoryWindowTest::altArrowsStepThroughTheHistory()
{
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    form_->ScrollBar1->setFocus();
    QScrollBar* bar = form_->ScrollBar1;
    // Gives -1 while nothing is chosen, so a step that does nothing cannot pass for row 0.
    const auto chosen = [&] { return form_->History()->Selection->currentIndex().row(); };
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::AltModifier) {
        QTest::keyClick(bar, key, modifiers);
    };
    press(Qt::Key_Down, Qt::NoModifier);
    QCOMPARE(bar->value(), 1);
    // With nothing chosen yet, the first step back lands on the newest capture, row 0.
    press(Qt::Key_Left);
    QCOMPARE(chosen(), 0);
    QVERIFY(form_->Capture.Whole() == Kept[2]);
    press(Qt::Key_Left);
    press(Qt::Key_Left);
    QCOMPARE(chosen(), 2);
    QVERIFY(form_->Capture.Whole() == Kept[0]);
    press(Qt::Key_Left); // past the oldest
    QCOMPARE(chosen(), 2);
    press(Qt::Key_Right);
    QCOMPARE(chosen(), 1);
    QVERIFY(form_->Capture.Whole() == Kept[1]);
    // Six Alt steps have left the bar where the one Down put it.
    QCOMPARE(bar->value(), 1);
    press(Qt::Key_Down, Qt::NoModifier);
    // Down takes the bar from 1 to 2; Left and Right then cancel out, and the chosen row stays.
    press(Qt::Key_Left, Qt::NoModifier);
    press(Qt::Key_Right, Qt::NoModifier);
    QCOMPARE(bar->value(), 2);
    QCOMPARE(chosen(), 1);
    // The window follows the main window's steps.
    window::HistoryWindow* opened = OpenWindow();
    QCOMPARE(opened->List->currentIndex().row(), 1);
}

void HistoryWindowTest::leerenAsksFirst()
{
    window::HistoryWindow* opened = OpenWindow();
    testsupport::BoxSeen asked;
    testsupport::DialogScript refuse({testsupport::ReadBox(asked, QMessageBox::No)});
    refuse.Run([&] { opened->Leeren->click(); });
    QVERIFY(asked.shown);
    QCOMPARE(asked.text, QStringLiteral("Alle 3 Aufnahmen löschen?"));
    QCOMPARE(asked.icon, QMessageBox::Question);
    // There is no change to wait for after a refusal, so pending events are run first; a late
    // removal would otherwise go unseen.
    testsupport::SettleEvents();
    QCOMPARE(Model().rowCount(), Kept.size());

    testsupport::DialogScript agree({testsupport::ReadBox(asked, QMessageBox::Yes)});
    agree.Run([&] { opened->Leeren->click(); });
    QVERIFY(testsupport::WaitFor([&] { return Model().rowCount() == 0; }));
    // An empty list is not enough: the files must be gone too, or the next start would bring the
    // captures back.
    QCOMPARE(QDir(CaptureHistory::DefaultFolder()).entryList(QDir::Files).size(), 0);
}

QTEST_MAIN(HistoryWindowTest)

#include "test_historywindow.moc"
