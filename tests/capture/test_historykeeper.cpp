// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping on a thread of its own: what it lists first, the order of its answers, everything handed
// over stored before it goes, and the switch that turns it off.
#include "capture/HistoryKeeper.h"
#include "tests/support/Captures.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

using capture::CaptureHistory;
using capture::HistoryKeeper;

// Hands captures to a HistoryKeeper and checks its signals and the folder it leaves behind. Taken
// builds a recording from a number and puts that number into TriggerPos, so the expected recording
// can be rebuilt from any capture that comes back. Answers arrive through the event loop, so tests
// that look at signals wait for them, while tests that look at files let the keeper go first and
// then read the folder with a CaptureHistory or a QDir.
capture::Recording Taken(int k)
{
    // The remainder keeps the rate index within 0 to 14; k = 16 gives 1.
    return {testsupport::Pattern(k), k, k % 15, 0};
}

// The counter is added as milliseconds, so it may go past 59, and captures with different numbers
// get different times.
QDateTime TimeOf(int k)
{
    return QDateTime(QDate(2026, 12, 20), QTime(19, 0, 0)).addMSecs(k);
}

} // namespace

class HistoryKeeperTest : public QObject {
    Q_OBJECT

private slots:
    void switchFollowsTheEnvironment_data();
    void switchFollowsTheEnvironment();
    void listsFirstThenAnswersInOrder();
    void storesEverythingBeforeItGoes();
    void keepsNothingWhenOff();
    void failureIsReported();
};

void HistoryKeeperTest::switchFollowsTheEnvironment_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("on");
    // A null value stands for a variable that is not set at all, unlike the empty one in the last
    // row; both leave keeping on.
    QTest::newRow("unset") << QByteArray() << true;
    QTest::newRow("1") << QByteArray("1") << true;
    QTest::newRow("0") << QByteArray("0") << false;
    QTest::newRow("off") << QByteArray("Off") << false;
    // Blanks around the word and, in the row before, capital letters make no difference.
    QTest::newRow("no") << QByteArray(" no ") << false;
    QTest::newRow("empty") << QByteArray("") << true;
}

void HistoryKeeperTest::switchFollowsTheEnvironment()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, on);
    const QByteArray before = qgetenv("QUELVARIN_KEEP");
    value.isNull() ? qunsetenv("QUELVARIN_KEEP") : qputenv("QUELVARIN_KEEP", value);
    const bool keeping = HistoryKeeper::KeepingOn();
    // Put back before the comparison, which leaves the function on failure. A variable that was
    // unset comes back empty, which also means on.
    qputenv("QUELVARIN_KEEP", before);
    QCOMPARE(keeping, on);
}

void HistoryKeeperTest::listsFirstThenAnswersInOrder()
{
    QTemporaryDir dir;
    // Kept before the keeper exists, so its first listing has one entry and number 1 is taken.
    QVERIFY(!CaptureHistory(dir.path()).Keep(Taken(1), TimeOf(1), QStringLiteral("alt.dat"), 0));
    HistoryKeeper keeper(CaptureHistory(dir.path()), true);
    QStringList answers;
    connect(&keeper, &HistoryKeeper::Listed, this, [&](const QList<capture::KeptNote>& notes) {
        // value(0) gives a default note when the list is empty, so a wrong listing fails the
        // comparison below instead of reading past the end.
        answers << QStringLiteral("listed %1 %2").arg(notes.size()).arg(notes.value(0).Source);
    });
    connect(&keeper, &HistoryKeeper::Kept, this, [&](const capture::KeptCapture& kept) {
        answers << QStringLiteral("kept %1 %2").arg(kept.Name, kept.Taken == Taken(kept.Taken.TriggerPos) ? "=" : "!");
    });
    connect(&keeper, &HistoryKeeper::Cleared, this, [&] { answers << QStringLiteral("cleared"); });
    keeper.Keep(Taken(2), TimeOf(2), QStringLiteral("COM6"), 1);
    keeper.Clear();
    keeper.Keep(Taken(3), TimeOf(3), QStringLiteral("COM6"), 2);
    // The event loop runs here for the first time since the connections were made; the test counts
    // on no answer arriving earlier.
    QTRY_COMPARE(answers.size(), 4);
    // COM6's first capture is number 2, after alt.dat. Clearing empties the folder, so numbering
    // begins again at 1.
    QCOMPARE(answers, QStringList({QStringLiteral("listed 1 alt.dat"), QStringLiteral("kept 0000000002 ="),
                                   QStringLiteral("cleared"), QStringLiteral("kept 0000000001 =")}));
}

// Going while captures still wait, the keeper stores each of them first.
void HistoryKeeperTest::storesEverythingBeforeItGoes()
{
    QTemporaryDir dir;
    // One less than may wait, so the queue stays below its limit even if nothing has been stored
    // by the time the loop ends.
    constexpr int Handed = HistoryKeeper::MaxWaiting - 1;
    {
        HistoryKeeper keeper(CaptureHistory(dir.path()), true);
        for (int k = 1; k <= Handed; ++k)
            keeper.Keep(Taken(k), TimeOf(k), QStringLiteral("COM6"), 0);
    }
    const QList<capture::KeptCapture> kept = CaptureHistory(dir.path()).List();
    QCOMPARE(kept.size(), Handed);
    // The newest is first: the capture numbered Handed is at index 0, number 1 at index Handed -
    // 1.
    for (int k = 1; k <= Handed; ++k)
        QVERIFY2(kept[Handed - k].Taken == Taken(k), qPrintable(QString::number(k)));
}

void HistoryKeeperTest::keepsNothingWhenOff()
{
    QTemporaryDir dir;
    {
        HistoryKeeper keeper(CaptureHistory(dir.path()), false);
        QVERIFY(!keeper.Keeping());
        keeper.Keep(Taken(1), TimeOf(1), QStringLiteral("COM6"), 0);
    }
    // Checked after the keeper is gone, so a write still under way would have ended and be seen.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 0);
}

void HistoryKeeperTest::failureIsReported()
{
    QTemporaryDir dir;
    // A file where the folder should be: nothing can be kept inside it.
    const QString folder = dir.filePath(QStringLiteral("Aufnahmen"));
    QFile blocker(folder);
    // Opening for writing creates the empty file that takes the folder's name.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    HistoryKeeper keeper(CaptureHistory(folder), true);
    QSignalSpy failed(&keeper, &HistoryKeeper::KeepFailed);
    QSignalSpy kept(&keeper, &HistoryKeeper::Kept);
    keeper.Keep(Taken(1), TimeOf(1), QStringLiteral("COM6"), 0);
    // The failure comes from another thread, and wait runs the event loop until it is delivered or
    // the time is up.
    QVERIFY(failed.wait());
    QVERIFY(!failed.first().first().toString().isEmpty());
    QCOMPARE(kept.size(), 0);
}

QTEST_GUILESS_MAIN(HistoryKeeperTest)

#include "test_historykeeper.moc"
