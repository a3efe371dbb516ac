// SPDX-License-Identifier: GPL-3.0-or-later
// Storing through the window's store dialog in every format: the filter or a typed extension
// picks the writer, and what is written is the capture and picture shown when Store was pressed.
#include "interchange/CsvExport.h"
#include "interchange/SigrokSession.h"
#include "tests/interchange/ZipEntries.h"
#include "tests/support/CaptureFiles.h"
#include "tests/support/DeviceWindow.h"
#include "tests/support/DialogScript.h"
#include "tests/support/TestCaptures.h"
#include "tests/support/Windows.h"
#include "window/PaintBox.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

using testsupport::DialogScript;
using testsupport::Pattern;
using testsupport::ReadFile;

// The same five texts that test_storeformat.cpp expects from StoreFileFilters(); reword a filter
// in one place and the others must follow.
const QString DatFilter = QStringLiteral("Sampling File (*.dat)");
const QString VcdFilter = QStringLiteral("Value Change Dump (*.vcd)");
const QString SrFilter = QStringLiteral("sigrok-Sitzung (*.sr)");
const QString CsvFilter = QStringLiteral("CSV-Tabelle (*.csv)");
const QString PngFilter = QStringLiteral("PNG-Bild der Ansicht (*.png)");

// Which format the bytes are, by what each one starts with.
QString Kind(const QByteArray& bytes)
{
    // The four signatures are tried first. The sampling file is told by its length alone, so that
    // test has to come after them.
    if (bytes.startsWith("$date\n"))
        return QStringLiteral("vcd");
    // The ZIP local file header, so any ZIP archive that starts with an entry counts as "sr" here.
    // What the session holds is checked in sessionAndCsvHoldTheCapture.
    if (bytes.startsWith("PK\x03\x04"))
        return QStringLiteral("sr");
    if (bytes.startsWith("; Quelvarin"))
        return QStringLiteral("csv");
    if (bytes.startsWith("\x89PNG\r\n"))
        return QStringLiteral("png");
    if (bytes.size() == 2003)
        return QStringLiteral("dat");
    return QStringLiteral("unknown");
}

// Content of the first archive entry named logic-1-1. Without such an entry the result is empty,
// and the caller's size check then ends the test before any byte is indexed.
QByteArray SessionLogic(const QByteArray& archive)
{
    for (const testsupport::ZipEntry& entry : testsupport::ZipEntries(archive))
        if (entry.name == "logic-1-1")
            return entry.content;
    return {};
}

// Where the drawing areas sit in the window.
const QRect DigitalArea(2, 64, 1344, 197);
// Both rectangles must have exactly the size of the matching PaintBox picture, because a cut-out
// of another size never compares equal. The digital area ends at row 260 and this one begins at
// 264.
const QRect AnalogArea(2, 264, 1344, 135);

// Counts exact matches, alpha included: qRgb gives alpha 0xFF, so a blended edge pixel of a letter
// does not count. The area must lie inside the image.
int PixelsOf(const QImage& image, const QRect& area, QRgb colour)
{
    int count = 0;
    // QRect::bottom() and right() name the last row and column inside the rectangle, hence <=. A
    // height of 135 from row 264 gives rows 264 to 398.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixel(x, y) == colour;
    return count;
}

} // namespace

// QtTest runs init and cleanup around every data row, so each row starts with a fresh window in
// form_. The two temporary folders live as long as the test object and are shared by all rows.
class StoreDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void extensionOrFilterDecides_data();
    void extensionOrFilterDecides();
    void sessionAndCsvHoldTheCapture();
    void pictureIsTheWindow();
    void storeDuringRunStoresWhatWasShown_data();
    void storeDuringRunStoresWhatWasShown();

private:
    // Takes the window as a parameter because storeDuringRunStoresWhatWasShown stores from its own
    // window while form_ is null.
    void Store(TForm1& form, const QList<testsupport::DialogAnswer>& answers);
    // Works on form_, so it can be used just in the tests for which init opened a window.
    void ShowCapture(const capture::SampleArray& samples, std::int32_t triggerPos, int rateIndex);

    QTemporaryDir config_;
    QTemporaryDir dir_;
    std::unique_ptr<TForm1> form_;
};

void StoreDialogTest::initTestCase()
{
    // Set before init opens the first window, so that settings go to the temporary folder and not
    // to those of the user running the test.
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    QVERIFY(dir_.isValid());
}

void StoreDialogTest::init()
{
    // The prefix matches the function name for each of its data rows; form_ stays null for them,
    // and the reset in cleanup then does nothing.
    if (QByteArray(QTest::currentTestFunction()).startsWith("storeDuringRun"))
        return; // that test brings its own window on a device
    form_ = testsupport::OpenDisconnectedWindow();
    QVERIFY(form_);
}

void StoreDialogTest::cleanup()
{
    form_.reset();
}

void StoreDialogTest::Store(TForm1& form, const QList<testsupport::DialogAnswer>& answers)
{
    // One answer per expected dialog. An answer left over means a dialog did not come, an
    // unexpected one means an extra dialog came up. A failing QCOMPARE leaves just this helper,
    // and the calling test goes on with its next line.
    DialogScript script(answers);
    script.Run([&form] { form.BtnStore->click(); });
    QCOMPARE(script.Unanswered(), 0);
    QCOMPARE(script.Unexpected(), 0);
}

void StoreDialogTest::ShowCapture(const capture::SampleArray& samples, std::int32_t triggerPos, int rateIndex)
{
    form_->SampleRate->setCurrentIndex(rateIndex);
    // Samples and trigger position are changed together, behind the window's controls. The drawing
    // is therefore asked for explicitly afterwards, over the range the window already shows.
    testsupport::EditRecording(*form_, [&](capture::Recording& r) {
        r.Samples = samples;
        r.TriggerPos = triggerPos;
    });
    form_->DrawCapture(form_->Capture.ViewStart(), form_->Capture.ViewEnd());
}

void StoreDialogTest::extensionOrFilterDecides_data()
{
    // The first four rows have no extension of ours, so the filter decides. In the other five the
    // extension contradicts the filter and has to win, in upper, lower or mixed case.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("kind");
    QTest::newRow("no extension, session filter") << "capture" << SrFilter << "sr";
    QTest::newRow("no extension, CSV filter") << "capture" << CsvFilter << "csv";
    QTest::newRow("no extension, picture filter") << "capture" << PngFilter << "png";
    QTest::newRow("foreign extension keeps the filter") << "capture.txt" << CsvFilter << "csv";
    QTest::newRow(".vcd under the sampling filter") << "x.vcd" << DatFilter << "vcd";
    QTest::newRow(".DAT under the VCD filter") << "x.DAT" << VcdFilter << "dat";
    QTest::newRow(".Sr under the CSV filter") << "x.Sr" << CsvFilter << "sr";
    QTest::newRow(".csv under the picture filter") << "x.csv" << PngFilter << "csv";
    QTest::newRow(".PNG under the sampling filter") << "x.PNG" << DatFilter << "png";
}

void StoreDialogTest::extensionOrFilterDecides()
{
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QString, kind);
    ShowCapture(Pattern(3), 42, 3);
    // Static because the function is called anew for each row. Every row gets its own folder,
    // typed1, typed2 and so on, so the listing below holds this row's file alone and the rows that
    // share the name "capture" do not meet.
    static int row = 0;
    const QString folder = dir_.filePath(QStringLiteral("typed%1").arg(++row));
    QVERIFY(QDir().mkpath(folder));
    Store(*form_, {testsupport::TypeFileName(folder + u'/' + typed, filter)});
    // The name stays as typed: no extension is added for the format.
    QCOMPARE(testsupport::Entries(folder), QStringList{typed});
    // Judged by the bytes, not the name: "capture.txt" under the CSV filter must hold CSV text.
    QCOMPARE(Kind(ReadFile(folder + u'/' + typed)), kind);
}

void StoreDialogTest::sessionAndCsvHoldTheCapture()
{
    const capture::SampleArray samples = Pattern(23);
    ShowCapture(samples, 777, 13); // 16 ms: the session repeats each sample
    const QString session = dir_.filePath(QStringLiteral("shown.sr"));
    const QString table = dir_.filePath(QStringLiteral("shown.csv"));
    // Both stores come from the same window state, so the second also shows that storing the
    // session left the capture as it was.
    Store(*form_, {testsupport::ChooseFile(session, SrFilter)});
    Store(*form_, {testsupport::ChooseFile(table, CsvFilter)});

    const QByteArray logic = SessionLogic(ReadFile(session));
    // 2000 samples, each written twice.
    QCOMPARE(logic.size(), 4000);
    // Sample i fills bytes 2i and 2i+1, so sample 5 is at 10 and 11. The cast is needed because
    // QByteArray holds char: where char is signed, a sample of 0x82 is 130 but its stored byte
    // reads as -126.
    for (int i = 0; i < 2000; ++i)
        QVERIFY(logic[2 * i] == static_cast<char>(samples[i]) && logic[2 * i + 1] == static_cast<char>(samples[i]));
    // Compared with the writer's own output for the same arguments. This shows that the dialog
    // hands over samples, trigger position and rate index; the table's layout is not judged here.
    QCOMPARE(ReadFile(table), interchange::WriteCsv(samples, 777, 13));
}

void StoreDialogTest::pictureIsTheWindow()
{
    ShowCapture(testsupport::Ramp(5), 300, 2);
    const QString path = dir_.filePath(QStringLiteral("view.png"));
    Store(*form_, {testsupport::ChooseFile(path, PngFilter)});

    const QImage stored = QImage::fromData(ReadFile(path), "PNG");
    QCOMPARE(stored.size(), QSize(1398, 425));
    // QImage treats images of different formats as unequal, whatever their pixels, so the decoded
    // PNG is first brought to the format of the kept picture.
    QCOMPARE(stored.copy(DigitalArea).convertToFormat(QImage::Format_RGB32), form_->PaintBox1->Picture());
    QCOMPARE(stored.copy(AnalogArea).convertToFormat(QImage::Format_RGB32), form_->PaintBox2->Picture());
    // The read-outs and labels are in it too: the trigger position's red text and a channel label.
    QCOMPARE(form_->TPos->text(), QStringLiteral("Trigger 300"));
    // mapTo gives window coordinates even if the read-out sits inside another widget; its own
    // position would be relative to its parent.
    const QRect tpos(form_->TPos->mapTo(form_.get(), QPoint(0, 0)), form_->TPos->size());
    QVERIFY(PixelsOf(stored, tpos, qRgb(0xFF, 0, 0)) > 10);
    const QRect label(form_->CH[3]->geometry());
    // Fewer background pixels than the label has in all means that something was drawn in it,
    // whatever its colour.
    QVERIFY(PixelsOf(stored, label, form_->palette().color(QPalette::Window).rgb()) < label.width() * label.height());
}

void StoreDialogTest::storeDuringRunStoresWhatWasShown_data()
{
    // One row for stored samples and one for the stored picture, as the window could take the two
    // at different moments.
    QTest::addColumn<QString>("filter");
    QTest::newRow("sampling file") << DatFilter;
    QTest::newRow("picture") << PngFilter;
}

void StoreDialogTest::storeDuringRunStoresWhatWasShown()
{
    QFETCH(QString, filter);
    // The word sent ahead of the samples is the trigger position plus 256, so this answer carries
    // position 10.
    testsupport::DeviceWindow bench(testsupport::Fixed(testsupport::Ramp(1), 256 + 10));
    TForm1& form = bench.Form();
    // Samples and picture are kept by value before the run starts, so that taking over the new
    // capture cannot change what the stored file is compared with.
    const capture::SampleArray shown = form.Capture.Samples();
    const QImage shownPicture = form.PaintBox1->Picture();

    bench.Device().Hold(30000); // the run is still waiting when Store is pressed
    QVERIFY(bench.StartAndAwaitRequest());
    // The answer below only notes what it sees. A QVERIFY inside it would return from the lambda
    // on failure, before the dialog is answered.
    bool runningAtDialog = false;
    bool runEnded = false;
    // The row's tag becomes the name, "during-sampling-file" for one, without an extension, so the
    // filter picks the writer.
    const QString path = dir_.filePath(QStringLiteral("during-%1").arg(QTest::currentDataTag()).replace(u' ', u'-'));
    // Runs while the store dialog is open: note that the run is still going, let the device
    // answer, wait up to 10 s for the run to end, and only then confirm the dialog. This order
    // puts the new capture between pressing Store and writing the file.
    const testsupport::DialogAnswer confirmAfterRun = [&](QWidget* dialog) {
        runningAtDialog = form.RunInProgress();
        bench.Device().Release();
        runEnded = QTest::qWaitFor([&] { return !form.RunInProgress(); }, 10000);
        testsupport::ChooseFile(path, filter)(dialog);
    };
    Store(form, {confirmAfterRun});
    QVERIFY(runningAtDialog);
    QVERIFY(runEnded);
    // Without this the comparison below would prove nothing: the old samples would be stored
    // simply because no new ones had arrived.
    QVERIFY2(form.Capture.Samples() == testsupport::Ramp(1), "the run took its answer over behind the dialog");

    const QByteArray written = ReadFile(path);
    if (filter == DatFilter) {
        QCOMPARE(written, testsupport::Layout(0, 0, 0, shown));
    } else {
        const QImage stored = QImage::fromData(written, "PNG");
        QCOMPARE(stored.copy(DigitalArea).convertToFormat(QImage::Format_RGB32), shownPicture);
        // The window has moved on to the new capture, so a picture taken after the dialog would
        // have failed the line above.
        QVERIFY(form.PaintBox1->Picture() != shownPicture);
    }
}

QTEST_MAIN(StoreDialogTest)
#include "test_storedialog.moc"
