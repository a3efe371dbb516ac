// SPDX-License-Identifier: GPL-3.0-or-later
// The history of captures over real files: what comes back after a restart, the limit, damaged
// entries, and a folder the user may not write.
#include "capture/CaptureHistory.h"
#include "capture/SamplingFile.h"
#include "tests/capture/Unprivileged.h"
#include "tests/support/Captures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

using capture::CaptureHistory;
using capture::Recording;

// Runs CaptureHistory over real files in temporary folders and compares what Keep was given with
// what List gives back. Captures are told apart by their TriggerPos, which the tests set to the
// loop counter, and by TimeOf of that counter. Lists run from the newest to the oldest, so indexes
// count against the order of keeping. The test of a folder without write permission starts this
// same program again as a child: main sees the flag, RunChild tries one Keep, and the parent reads
// the answer from the child's output.
struct Case {
    Recording Taken;
    QString Source;
    std::uint8_t Mask;
};

// Values the sampling file alone would not keep: a trigger outside 16 bits' reach, no rate.
const QList<Case> Cases{
    {{testsupport::Pattern(1), 100, 3, 0}, QStringLiteral("COM6:19200,N,8,1"), 0x00},
    {{testsupport::Ramp(1), -256, -1, 0}, QStringLiteral("/tmp/a b/Aufnahme 1.dat"), 0x81},
    {{testsupport::Pattern(7), 1999, 14, 1000}, QStringLiteral("COM6:19200,N,8,1"), 0x40},
};

// The counter becomes the seconds, so k must stay within 0 to 59 or the time is invalid. TimeOf(2)
// is 18:00:02.250; the 250 ms make a store that cuts times to whole seconds fail the comparison.
QDateTime TimeOf(int k)
{
    return QDateTime(QDate(2026, 12, 20), QTime(18, 0, k, 250));
}

// Hidden files count too, so a leftover with a leading dot shows up. Sorting by name lets two
// listings be compared directly. Folders are not listed.
QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class CaptureHistoryTest : public QObject {
    Q_OBJECT

private slots:
    void followsXdgDataHome();
    void keptCapturesComeBackAfterRestart();
    void theOldestGoesBeyondTheLimit();
    void damagedEntriesAreLeftOut();
    void clearRemovesEverything();
    void unwritableFolderKeepsNothing();
};

void CaptureHistoryTest::followsXdgDataHome()
{
    // The environment belongs to the whole process, and DefaultFolder has to look at it on each
    // call: the two expectations here differ within one run.
    qputenv("XDG_DATA_HOME", "/srv/daten");
    QCOMPARE(CaptureHistory::DefaultFolder(), QStringLiteral("/srv/daten/quelvarin/Aufnahmen"));
    qunsetenv("XDG_DATA_HOME");
    QCOMPARE(CaptureHistory::DefaultFolder(), QDir::homePath() + QStringLiteral("/.local/share/quelvarin/Aufnahmen"));
}

void CaptureHistoryTest::keptCapturesComeBackAfterRestart()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("quelvarin/Aufnahmen")); // made on first use
    {
        // The block ends this object before another one lists the folder, which stands in for a
        // restart of the program.
        CaptureHistory history(folder);
        for (int k = 0; k < Cases.size(); ++k)
            QCOMPARE(history.Keep(Cases[k].Taken, TimeOf(k), Cases[k].Source, Cases[k].Mask), std::nullopt);
    }
    const QList<capture::KeptCapture> listed = CaptureHistory(folder).List();
    QCOMPARE(listed.size(), Cases.size());
    for (int k = 0; k < Cases.size(); ++k) {
        // With three cases, the one kept first (k = 0) is at index 3 - 1 - 0 = 2.
        const capture::KeptCapture& kept = listed[Cases.size() - 1 - k]; // newest first
        QVERIFY2(kept.Taken == Cases[k].Taken, qPrintable(QString::number(k)));
        QCOMPARE(kept.Time, TimeOf(k));
        QCOMPARE(kept.Source, Cases[k].Source);
        QCOMPARE(kept.Mask, Cases[k].Mask);
    }
    // Each sampling file is the one Store writes, so other tools and Load read it.
    const capture::SamplingFileRead file = capture::ReadSamplingFile(folder + u'/' + listed.back().Name + ".dat");
    QCOMPARE(file.error, std::nullopt);
    // The oldest entry is Cases[0], with rate index 3 and trigger 100. Encoding and decoding the
    // expected values gives what the sampling format itself can hold, so both sides have been
    // through the same conversion.
    QVERIFY(file.record == capture::DecodeSamplingFile(capture::EncodeSamplingFile(3, 100, testsupport::Pattern(1))));
}

void CaptureHistoryTest::theOldestGoesBeyondTheLimit()
{
    QTemporaryDir dir;
    // The limit of 5 is one below the six captures kept next, so the last Keep has to drop one.
    CaptureHistory history(dir.path(), 5);
    for (int k = 0; k < 6; ++k)
        QCOMPARE(history.Keep({testsupport::Ramp(k), k, 0, 0}, TimeOf(k), QStringLiteral("COM6"), 0), std::nullopt);
    const QList<capture::KeptCapture> listed = history.List();
    QCOMPARE(listed.size(), 5);
    QCOMPARE(listed.front().Taken.TriggerPos, 5);
    QCOMPARE(listed.back().Taken.TriggerPos, 1); // the first one is gone
    // Five captures with two files each, a .dat and a .txt. A count of 11 or 12 would mean that
    // files of the dropped capture stayed behind.
    QCOMPARE(FilesIn(dir.path()).size(), 10);
    // Numbers go on from the newest, so a new capture never takes an old one's place.
    QCOMPARE(history.Keep({testsupport::Ramp(9), 9, 0, 0}, TimeOf(9), QStringLiteral("COM6"), 0), std::nullopt);
    QCOMPARE(history.List().front().Taken.TriggerPos, 9);
    // The seventh Keep is over the limit again and drops the capture with trigger 1, leaving 2, 3,
    // 4, 5 and 9.
    QCOMPARE(history.List().back().Taken.TriggerPos, 2);
}

void CaptureHistoryTest::damagedEntriesAreLeftOut()
{
    QTemporaryDir dir;
    CaptureHistory history(dir.path());
    for (int k = 0; k < 4; ++k)
        QVERIFY(!history.Keep({testsupport::Ramp(k), k, 0, 0}, TimeOf(k), QStringLiteral("COM6"), 0));
    // Taken before any damage, because the file names are needed after List has stopped returning
    // the entries. all[0] is the capture with k = 3 and all[3] the one with k = 0.
    const QList<capture::KeptCapture> all = history.List();
    const auto path = [&](int k, const char* ext) { return dir.filePath(all[k].Name + QLatin1String(ext)); };
    QFile::remove(path(0, ".txt")); // newest: its note is gone
    // One byte less than a whole sampling file, so the last sample is missing while the note is
    // still intact.
    QFile::resize(path(1, ".dat"), 2002);
    // The note must be gone before mkdir can use its name, hence the check that the removal
    // worked.
    QVERIFY(QFile::remove(path(2, ".txt")));
    QVERIFY(QDir().mkdir(path(2, ".txt"))); // a folder where the note should be
    const QList<capture::KeptCapture> left = history.List();
    QCOMPARE(left.size(), 1);
    // all[0], all[1] and all[2] were damaged in three different ways; all[3], kept with trigger 0,
    // is the one left.
    QCOMPARE(left.front().Taken.TriggerPos, 0);
}

void CaptureHistoryTest::clearRemovesEverything()
{
    QTemporaryDir dir;
    CaptureHistory history(dir.path());
    for (int k = 0; k < 3; ++k)
        QVERIFY(!history.Keep({testsupport::Ramp(k), k, 0, 0}, TimeOf(k), QStringLiteral("COM6"), 0));
    QVERIFY(history.Clear());
    QVERIFY(history.List().isEmpty());
    // This looks at the folder itself, since an empty List alone could also mean that files
    // remained which no longer form an entry.
    QCOMPARE(FilesIn(dir.path()), QStringList());
}

// As another user than the folder's owner, the store fails and the folder stays as it was.
void CaptureHistoryTest::unwritableFolderKeepsNothing()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Aufnahmen"));
    CaptureHistory history(folder);
    // This first Keep makes the folder, so there is something to take permissions from, and leaves
    // the one entry that the child should still be able to list.
    QVERIFY(!history.Keep({testsupport::Ramp(1), 1, 0, 0}, TimeOf(1), QStringLiteral("COM6"), 0));
    const QStringList before = FilesIn(folder);
    // Reading and entering stay allowed for everybody, so the child can list the folder; writing
    // is taken from everybody, the owner included.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther |
                                              QFile::ReadGroup | QFile::ExeGroup));
    testsupport::MakeReachable(folder);
    const testsupport::ChildRun child = testsupport::RunSelfAsChild({QStringLiteral("keep"), folder});
    // Write permission comes back before the checks, because a failing QCOMPARE leaves the
    // function at once and the temporary folder could then not be emptied.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(child.exitCode, 0);
    QCOMPARE(QString::fromUtf8(child.output), QStringLiteral("refused, 1 listed"));
    QCOMPARE(FilesIn(folder), before);
}

namespace {

// Arguments are the word "keep" and the folder. A wrong call ends with 2, while a refused Keep
// still ends with 0: the exit code tells that the child ran, the text tells what happened.
int RunChild(const QStringList& arguments)
{
    if (arguments.size() != 2 || arguments[0] != QStringLiteral("keep"))
        return 2;
    CaptureHistory history(arguments[1]);
    const auto error = history.Keep({testsupport::Ramp(2), 2, 0, 0}, TimeOf(2), QStringLiteral("COM6"), 0);
    // No line end is written, because the parent compares the output as an exact string.
    std::fputs(qPrintable(QStringLiteral("%1, %2 listed").arg(error ? "refused" : "kept").arg(history.List().size())),
               stdout);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    // The flag has to be caught before qExec, which would take it for a test option. Arguments 0
    // and 1 are the program and the flag, so mid(2) leaves "keep" and the folder.
    if (argc >= 2 && qstrcmp(argv[1], testsupport::ChildFlag) == 0)
        return RunChild(QCoreApplication::arguments().mid(2));
    CaptureHistoryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_capturehistory.moc"
