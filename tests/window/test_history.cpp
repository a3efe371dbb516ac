// SPDX-License-Identifier: GPL-3.0-or-later
// The window keeps every capture: what a restart lists, a loaded file, the limit of the program,
// and a folder it may not write, which never disturbs a series.
#include "capture/CaptureHistory.h"
#include "capture/SamplingFile.h"
#include "platform/MaskEdit.h"
#include "tests/capture/Unprivileged.h"
#include "tests/support/Captures.h"
#include "tests/support/DeviceWindow.h"
#include "tests/support/DialogScript.h"
#include "tests/support/TestCaptures.h"
#include "tests/support/Wait.h"
#include "tests/window/KeptHistory.h"
#include "window/Application.h"
#include "window/HistoryBrowser.h"
#include "window/HistoryModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <csignal>
#include <cstdio>

#include <sys/resource.h>

namespace {

using capture::CaptureHistory;

// The answer reports a position 256 above the one Taken expects for the same n: for n = 2 it is
// 256 + 14 = 270, and the recording holds 14.
sim::DeviceOptions Answer(int n)
{
    return testsupport::Fixed(testsupport::Pattern(n + 1), static_cast<std::uint16_t>(256 + 7 * n));
}

// The recording the window must hold after the device gave Answer(n). Both take Pattern(n + 1), so
// a test can name a capture by its n alone; keep the two in step.
capture::Recording Taken(int n)
{
    return {testsupport::Pattern(n + 1), 7 * n, 0, 0};
}

using testsupport::KeptHere;

// Counts what the window's list shows, not the files in the folder. The list is filled after a
// capture or a start has returned, so tests that expect rows wait for this number.
int Rows(TForm1& form)
{
    return form.History()->Model->rowCount();
}

// The boxes are found by their object name among the form's children. One that was closed but not
// yet deleted would still be found, so hidden ones are left out.
QList<QMessageBox*> KeepFailureBoxes(TForm1& form)
{
    QList<QMessageBox*> shown;
    for (QMessageBox* box : form.findChildren<QMessageBox*>(QStringLiteral("KeepFailure")))
        if (box->isVisible())
            shown.append(box);
    return shown;
}

} // namespace

// The tests point the program at a temporary folder before they open a window, so what they list
// is what they put there. The test of the unfit folder runs its series in a child process started
// from this same program, because a file size limit holds for a whole process.
class HistoryTest : public QObject {
    Q_OBJECT

private slots:
    // The child process never comes through here, so RunChild makes the same call for itself.
    void initTestCase() { window::SetUpApplication(); }
    void restartListsTheLastSession();
    void loadedFileIsKeptUnderItsName();
    void choosingDuringARunShowsNothing();
    void keepingOffKeepsNothing();
    void programKeepsTheNewestThousand();
    void unfitFolderNeverDisturbsASeries_data();
    void unfitFolderNeverDisturbsASeries();
};

// What one session took, a second window over the same folder lists, and shows as it was taken.
void HistoryTest::restartListsTheLastSession()
{
    QTemporaryDir data;
    const KeptHere kept(data.path());
    {
        // The block ends the first session: its window is gone before the second one opens over
        // the same folder.
        testsupport::DeviceWindow bench(Answer(0), testsupport::QuickReadTimeout);
        for (int n = 0; n < 3; ++n) {
            // New options before each run give three captures that can be told apart, with trigger
            // positions 0, 7 and 14.
            bench.Device().SetOptions(Answer(n));
            bench.Form().TriggerMask->setText(n == 0 ? QStringLiteral("00000000") : QStringLiteral("00000001"));
            QVERIFY(bench.Acquire());
        }
        QVERIFY(testsupport::WaitFor([&] { return Rows(bench.Form()) == 3; }));
        // The capture on screen is the one chosen in the list.
        QCOMPARE(bench.Form().History()->Selection->currentIndex().row(), 0);
    }

    // Its own answer, n = 9, matches none of the kept captures, and no run is started, so the rows
    // can come from the folder alone.
    testsupport::DeviceWindow again(Answer(9));
    TForm1& form = again.Form();
    QVERIFY(testsupport::WaitFor([&] { return Rows(form) == 3; }));
    const window::HistoryModel& model = *form.History()->Model;
    // The newest capture stands first: row 0 is n = 2 with position 7 * 2 = 14, and row 2 is n = 0
    // with position 0 and the empty mask.
    for (int row = 0; row < 3; ++row) {
        const capture::KeptNote& note = model.Note(row);
        QCOMPARE(note.Source, QStringLiteral("COM6:19200,N,8,1"));
        QCOMPARE(note.TriggerPos, 7 * (2 - row));
        QCOMPARE(note.Mask, row == 2 ? 0 : 1);
        QCOMPARE(model.index(row, window::HistoryModel::TriggerColumn).data().toInt(), 7 * (2 - row));
    }
    QVERIFY(model.Note(0).Time >= model.Note(1).Time);
    // Listing old captures chooses none of them after a start.
    QVERIFY(!form.History()->Selection->currentIndex().isValid());

    form.Capture.SetZoom(true);
    // Values to be found again below: choosing a kept capture exchanges the recording but leaves
    // zoom, view and markers as the user set them.
    form.Capture.SetViewAndMarkers(120, 40, 500);
    // Row 1 is the middle capture, n = 1, so neither end of the list can pass by chance.
    form.History()->Selection->setCurrentIndex(model.index(1, 0),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QVERIFY(form.Capture.Whole() == Taken(1));
    QCOMPARE(form.Capture.ViewStart(), 120);
    QCOMPARE(form.Capture.Marker1X(), 40);
    QCOMPARE(form.Capture.Marker2X(), 500);
    QVERIFY(form.Capture.Zoom());
}

void HistoryTest::loadedFileIsKeptUnderItsName()
{
    QTemporaryDir data;
    const KeptHere kept(data.path());
    const QString path = data.filePath(QStringLiteral("Messung 1.dat"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The 2 and the 333 written here come back as the third and second fields of the recording
    // compared below.
    file.write(capture::ToByteArray(capture::EncodeSamplingFile(2, 333, testsupport::Ramp(3))));
    file.close();

    testsupport::DeviceWindow bench(Answer(0));
    TForm1& form = bench.Form();
    bench.Device().SetOptions(Answer(0));
    QVERIFY(bench.Acquire());
    form.TriggerMask->setText(QStringLiteral("10000001")); // a file has no mask: this is not kept
    testsupport::DialogScript script({testsupport::ChooseFile(path)});
    script.Run([&] { form.BtnLoad->click(); });
    QVERIFY(testsupport::WaitFor([&] { return Rows(form) == 2; }));

    // A separate CaptureHistory reads the folder, so this checks what is on the disk and not what
    // the window's model says. The loaded file came last and stands first.
    const QList<capture::KeptCapture> list = CaptureHistory(CaptureHistory::DefaultFolder()).List();
    QCOMPARE(list.size(), 2);
    QCOMPARE(list[0].Source, QStringLiteral("Messung 1.dat"));
    QCOMPARE(list[0].Mask, 0);
    QVERIFY(list[0].Taken == capture::Recording({testsupport::Ramp(3), 333, 2, 0}));
    QVERIFY(list[1].Taken == Taken(0));
    QCOMPARE(form.History()->Selection->currentIndex().row(), 0);
}

// As Load is refused while a run is going on: the capture on its way is the one shown next.
void HistoryTest::choosingDuringARunShowsNothing()
{
    QTemporaryDir data;
    const KeptHere kept(data.path());
    testsupport::DeviceWindow bench(Answer(0));
    TForm1& form = bench.Form();
    QVERIFY(bench.Acquire());
    QVERIFY(testsupport::WaitFor([&] { return Rows(form) == 1; }));
    // This drops the current index along with the selection, so the one row is no longer the
    // chosen one and stepping to it would be a real change.
    form.History()->Selection->clear();
    bench.Device().SetOptions(Answer(1));
    bench.Device().Hold(1500); // until the step is done
    QVERIFY(bench.StartAndAwaitRequest());
    // Connected after the run has started, so the count covers the step and what follows from it.
    QSignalSpy changed(&form.Capture, &capture::ShownCapture::Changed);
    form.History()->Step(1);
    // Lets pending events run first; otherwise a change that comes through the event loop would be
    // missed by the count.
    testsupport::SettleEvents();
    QCOMPARE(changed.size(), 0);
    bench.Device().Release();
    QVERIFY(testsupport::WaitFor([&] { return !form.RunInProgress(); }));
    QVERIFY(form.Capture.Whole() == Taken(1));
}

void HistoryTest::keepingOffKeepsNothing()
{
    QTemporaryDir data;
    const KeptHere kept(data.path());
    qputenv("QUELVARIN_KEEP", "0");
    testsupport::DeviceWindow bench(Answer(0));
    QVERIFY(bench.Acquire());
    bench.Form().History()->Keeper->Clear(); // a job after any keep: its answer comes after theirs
    // Connecting after the request loses nothing, since the answer arrives through the event loop,
    // which runs in wait().
    QSignalSpy cleared(bench.Form().History()->Keeper, &capture::HistoryKeeper::Cleared);
    QVERIFY(cleared.wait());
    QCOMPARE(Rows(bench.Form()), 0);
    QVERIFY(!QDir(CaptureHistory::DefaultFolder()).exists());
}

// With 1000 kept, the next capture removes the oldest one, on the disk and in the list.
void HistoryTest::programKeepsTheNewestThousand()
{
    QTemporaryDir data;
    const KeptHere kept(data.path());
    const QString folder = CaptureHistory::DefaultFolder();
    // One real capture makes the pair 0000000001.txt and 0000000001.dat, the pattern for the other
    // 999. Keep gives something that tests false when it succeeded.
    QVERIFY(!CaptureHistory(folder).Keep(Taken(5), QDateTime::currentDateTime(), QStringLiteral("COM6"), 0));
    // Written plainly: a copy or a store waits for the disk on every file.
    for (const char* ending : {".txt", ".dat"}) {
        QFile first(folder + QStringLiteral("/0000000001") + QLatin1String(ending));
        QVERIFY(first.open(QIODevice::ReadOnly));
        const QByteArray content = first.readAll();
        for (int k = 2; k <= CaptureHistory::DefaultLimit; ++k) {
            // The number is padded with zeros to ten digits, so 42 becomes 0000000042 and sorting
            // by name is sorting by number.
            QFile copy(folder + QStringLiteral("/%1").arg(k, 10, 10, QLatin1Char('0')) + QLatin1String(ending));
            QVERIFY(copy.open(QIODevice::WriteOnly) && copy.write(content) == content.size());
        }
    }

    testsupport::DeviceWindow bench(Answer(0));
    TForm1& form = bench.Form();
    QVERIFY(testsupport::WaitFor([&] { return Rows(form) == CaptureHistory::DefaultLimit; }));
    QVERIFY(bench.Acquire());
    // Waiting for the name and not the row count matters: the count is 1000 before and after, as
    // 0000000001 goes when 0000001001 comes.
    QVERIFY(testsupport::WaitFor([&] { return form.History()->Model->Note(0).Name == u"0000001001"; }));
    QCOMPARE(Rows(form), CaptureHistory::DefaultLimit);
    QCOMPARE(form.History()->Model->Note(CaptureHistory::DefaultLimit - 1).Name, QStringLiteral("0000000002"));
    // Two files a capture make 2000. Sorted by name, .dat comes before .txt, hence the different
    // endings of the first and the last.
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files.size(), 2 * CaptureHistory::DefaultLimit);
    QCOMPARE(files.first(), QStringLiteral("0000000002.dat"));
    QCOMPARE(files.last(), QStringLiteral("0000001001.txt"));
}

// A folder the user may not write, or a disk that takes no more: a series goes on, and one message
// tells of it.
void HistoryTest::unfitFolderNeverDisturbsASeries_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("reason");
    QTest::newRow("read-only folder") << QStringLiteral("read-only") << QStringLiteral("Dateizugriff verweigert.");
    QTest::newRow("full disk") << QStringLiteral("full")
                               << QStringLiteral("Kapazität der Diskette/Festplatte erschöpft.");
}

void HistoryTest::unfitFolderNeverDisturbsASeries()
{
    QFETCH(QString, how);
    QFETCH(QString, reason);
    QTemporaryDir data;
    const QString folder = data.filePath(QStringLiteral("quelvarin/Aufnahmen"));
    QVERIFY(QDir().mkpath(folder));
    // Reading and entering for everybody, writing for nobody; the full disk case adds writing, so
    // that there the size limit is what fails.
    const QFile::Permissions all =
        QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup;
    const QFile::Permissions writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    QVERIFY(QFile::setPermissions(folder, how == u"full" ? all | writable : all));
    testsupport::MakeReachable(folder);
    const testsupport::ChildRun child = testsupport::RunSelfAsChild({how, data.path()});
    // Put back before the checks, because a failing QCOMPARE returns at once and would leave the
    // folder read-only for the clean-up.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The child gives 2 for wrong arguments or a limit it could not set, and 3 when eight captures
    // did not come in 30 seconds.
    QCOMPARE(child.exitCode, 0);
    QCOMPARE(QString::fromUtf8(child.output), QStringLiteral("8 captures, series on, 1 message, 0 kept, ") + reason);
    // Hidden files count too, so a half-written file left behind under such a name fails the test.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

namespace {

// Runs a series over the given folder and prints one line for the parent to compare. The arguments
// are the case and the data folder.
int RunChild(const QStringList& arguments)
{
    if (arguments.size() != 2)
        return 2;
    if (arguments[0] == u"full") {
        // Any file past a kilobyte is refused as a full disk refuses it, with EFBIG, not a signal.
        std::signal(SIGXFSZ, SIG_IGN);
        // Set before the window opens, so the limit already holds when the first capture is to be
        // kept.
        const rlimit size{1024, 1024};
        if (setrlimit(RLIMIT_FSIZE, &size) != 0)
            return 2;
    }
    window::SetUpApplication();
    const KeptHere kept(arguments[1]);
    testsupport::DeviceWindow bench(Answer(0), testsupport::QuickReadTimeout);
    TForm1& form = bench.Form();
    int captures = 0;
    // The signal also tells of other changes, so the flag is tested and new samples alone are
    // counted.
    QObject::connect(&form.Capture, &capture::ShownCapture::Changed, [&](capture::ShownCapture::Changes what) {
        if (what & capture::ShownCapture::Change::Samples)
            ++captures;
    });
    // Repeating is switched on before the start, which makes the run a series; the second click
    // further down switches it off.
    form.Wiederholen->click();
    QTest::mouseClick(form.Startsampling, Qt::LeftButton);
    if (!testsupport::WaitFor([&] { return captures >= 8; }, 30000))
        return 3;
    // The number, the state of the series and the boxes are read before the series is stopped, as
    // another capture may arrive while the last run ends.
    const int taken = captures;
    const bool on = form.SeriesInProgress();
    const QList<QMessageBox*> boxes = KeepFailureBoxes(form);
    // Section -1 is the text after the last line break, which is where the reason stands.
    const QString told = boxes.isEmpty() ? QString() : boxes[0]->text().section(u'\n', -1);
    form.Wiederholen->click();
    testsupport::WaitFor([&] { return !form.RunInProgress(); });
    std::fputs(qPrintable(QStringLiteral("%1 captures, series %2, %3 message, %4 kept, %5")
                              .arg(taken)
                              .arg(on ? "on" : "off")
                              .arg(boxes.size())
                              .arg(Rows(form))
                              .arg(told)),
               stdout);
    return 0;
}

} // namespace

// Written out instead of QTEST_MAIN because the program also serves as its own child. The flag
// must be looked at before QTest reads the arguments.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc >= 2 && qstrcmp(argv[1], testsupport::ChildFlag) == 0)
        return RunChild(QCoreApplication::arguments().mid(2));
    HistoryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_history.moc"
