// SPDX-License-Identifier: GPL-3.0-or-later
// The sampling file's bytes, and reading and writing it on real files with their error texts.
#include "capture/FileStore.h"
#include "capture/SamplingFile.h"
#include "tests/capture/Unprivileged.h"
#include "tests/support/CaptureFiles.h"
#include "tests/support/Captures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using testsupport::Entries;
using testsupport::Layout;
using testsupport::Outcome;
using testsupport::Ramp;
using testsupport::ReadFile;
using testsupport::WriteFile;

// The child's side of the permission and file-size cases: one line saying what happened.
int RunChild(const QStringList& arguments)
{
    QString outcome;
    // value() gives an empty string for a missing argument, so a call without a command ends in
    // the last branch with exit code 2.
    const QString what = arguments.value(0);
    const QString path = arguments.value(1);
    if (what == u"read") {
        outcome = Outcome(capture::ReadSamplingFile(path));
    } else if (what == u"store") {
        // The content is all 'N', unlike the ramp the parent wrote before, so even a partly
        // overwritten file fails the parent's comparison.
        outcome = Outcome(capture::StoreFile(path, QByteArray(capture::SamplingFileSize, 'N')));
    } else if (what == u"store-limited") {
        // Files may not grow past the limit: a write beyond it fails with EFBIG, as on a full disk.
        const rlimit limit{arguments.value(2).toULong(), RLIM_INFINITY};
        // SIGXFSZ ends the process by default. Once it is ignored, the write call returns an error
        // that the store code can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // The limit holds for the whole process from here on, so this runs only in a child and not
        // in the test program itself.
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 2;
        // 100000 bytes lie far beyond the 4096 the parent passes as the limit. A real sampling
        // file of 2003 bytes would fit under it and the store would not fail.
        outcome = Outcome(capture::StoreFile(path, QByteArray(100000, 'N')));
    } else if (what == u"relay") {
        // Started from a folder closed to others: its own child must still run.
        const testsupport::ChildRun child = testsupport::RunSelfAsChild({QStringLiteral("read"), path});
        // The inner exit code goes in front of the inner output, so the caller can tell both
        // levels apart: "0: ok 6 256" means the grandchild ended with 0 and read rate 6, trigger
        // 256.
        outcome = QStringLiteral("%1: %2").arg(child.exitCode).arg(QString::fromUtf8(child.output));
    } else {
        return 2;
    }
    // Standard output carries only the outcome, without a line end, because the parent compares
    // the text exactly.
    std::fputs(outcome.toUtf8().constData(), stdout);
    return 0;
}

} // namespace

// Qt Test runs initTestCase first and then each other private slot as a test, feeding it the rows
// of the slot with the same name plus "_data". All tests share dir_, so each uses file and folder
// names of its own. "missing.dat" and "nowhere" must never be created there, since error rows
// count on their absence. OpenFolder is no slot and is not run as a test.
class SamplingFileTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void encode_data();
    void encode();
    void decodeHandMade();
    void storeThenRead();

    void readLengths_data();
    void readLengths();
    void readErrors_data();
    void readErrors();

    void storeReplacesWithoutLeftovers();
    void storeErrors_data();
    void storeErrors();

    void permissions_data();
    void permissions();
    void childRunsFromAClosedFolder();

private:
    // A folder the child (perhaps "nobody") can reach and, unless locked afterwards, write.
    QString OpenFolder(const QString& name);

    QTemporaryDir dir_;
};

void SamplingFileTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    // QTemporaryDir creates its folder for the owner alone, so a child running as another user
    // could not get to the files below it without this step.
    testsupport::MakeReachable(dir_.path());
}

QString SamplingFileTest::OpenFolder(const QString& name)
{
    const QString path = dir_.filePath(name);
    QDir().mkpath(path);
    // The bits are set after creation because the umask may have removed some of them. The result
    // is mode 0707. mkpath also succeeds on an existing folder, so a second call with the same
    // name reopens that folder and keeps its content.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                    QFile::WriteOther | QFile::ExeOther);
    return path;
}

void SamplingFileTest::encode_data()
{
    QTest::addColumn<int>("rateIndex");
    QTest::addColumn<int>("triggerPos");
    QTest::addColumn<QByteArray>("head");
    // The head is the rate index in one byte, then the trigger position with its high byte first.
    // Rate 14 and trigger 1999 (0x07CF) give 0e 07 cf. Values that do not fit keep their low bits:
    // -1 becomes ff as a rate and ffff as a trigger, and 0x12345 becomes 2345.
    QTest::newRow("first rate, trigger 0") << 0 << 0 << QByteArray::fromHex("000000");
    QTest::newRow("Test, trigger 1999") << 14 << 1999 << QByteArray::fromHex("0e07cf");
    QTest::newRow("no selection") << -1 << 256 << QByteArray::fromHex("ff0100");
    QTest::newRow("negative trigger") << 3 << -1 << QByteArray::fromHex("03ffff");
    QTest::newRow("trigger -256") << 3 << -256 << QByteArray::fromHex("03ff00");
    QTest::newRow("bits 16 up dropped") << 2 << 0x12345 << QByteArray::fromHex("022345");
    QTest::newRow("largest stored") << 13 << 65535 << QByteArray::fromHex("0dffff");
}

void SamplingFileTest::encode()
{
    QFETCH(int, rateIndex);
    QFETCH(int, triggerPos);
    QFETCH(QByteArray, head);
    const capture::SampleArray samples = Ramp(7, 1);
    const QByteArray bytes = capture::ToByteArray(capture::EncodeSamplingFile(rateIndex, triggerPos, samples));
    // Three head bytes and 2000 sample bytes make 2003.
    QCOMPARE(bytes.size(), 2003);
    QCOMPARE(bytes.left(3), head);
    // The zeros given to Layout only fill the head, which mid(3) cuts off on both sides. What
    // remains compares the sample bytes alone.
    QCOMPARE(bytes.mid(3), Layout(0, 0, 0, samples).mid(3));
}

void SamplingFileTest::decodeHandMade()
{
    const capture::SampleArray samples = Ramp(7, 3);
    // The bytes come from Layout and not from EncodeSamplingFile, so a mistake made alike in
    // encoder and decoder, such as swapped trigger bytes, cannot cancel itself out. 0xABCD is
    // 43981; read as a signed 16-bit number it would be -21555.
    const QByteArray made = Layout(7, 0xAB, 0xCD, samples);
    capture::SamplingFileBytes bytes{};
    // std::copy checks no bounds, so made must not be longer than the array.
    std::copy(made.begin(), made.end(), bytes.begin());
    const capture::SamplingRecord record = capture::DecodeSamplingFile(bytes);
    QCOMPARE(record.rateIndex, 7);
    QCOMPARE(record.triggerPos, 0xABCD); // unsigned: not a negative number
    QVERIFY(record.samples == samples);
}

void SamplingFileTest::storeThenRead()
{
    const QString path = dir_.filePath(QStringLiteral("round.dat"));
    const capture::SampleArray samples = Ramp(7, 5);
    const capture::SamplingFileBytes bytes = capture::EncodeSamplingFile(9, 40000, samples);
    QCOMPARE(Outcome(capture::StoreFile(path, capture::ToByteArray(bytes))), QStringLiteral("ok"));
    // The file is compared with Layout before it is read back, which checks the writing side by
    // itself. 40000 splits into 156 and 64, as 156 * 256 + 64 = 40000.
    QCOMPARE(ReadFile(path), Layout(9, 40000 >> 8, 40000 & 0xFF, samples));

    const capture::SamplingFileRead read = capture::ReadSamplingFile(path);
    QVERIFY(!read.error);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(read.record, (capture::SamplingRecord{9, 40000, samples}));
}

void SamplingFileTest::readLengths_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("outcome");
    // Anything below 2003 bytes counts as reading past the end, even if the head is complete. From
    // 2003 on the read succeeds, and "ok 4 258" is the rate 4 and the trigger 1 * 256 + 2.
    QTest::newRow("empty") << 0 << QStringLiteral("Lesen nach Dateiende (EOF)");
    QTest::newRow("rate byte only") << 1 << QStringLiteral("Lesen nach Dateiende (EOF)");
    QTest::newRow("3 bytes") << 3 << QStringLiteral("Lesen nach Dateiende (EOF)");
    QTest::newRow("one sample short") << 2002 << QStringLiteral("Lesen nach Dateiende (EOF)");
    QTest::newRow("exact") << 2003 << QStringLiteral("ok 4 258");
    QTest::newRow("longer: rest ignored") << 5000 << QStringLiteral("ok 4 258");
}

void SamplingFileTest::readLengths()
{
    QFETCH(int, length);
    QFETCH(QString, outcome);
    QByteArray content = Layout(4, 1, 2, Ramp(7));
    // The filler makes the content longer than the longest row, so left(length) can cut each
    // length from it: 2002 drops the last sample, and 5000 keeps the whole record and 2997 filler
    // bytes.
    content += QByteArray(5000, '\xEE');
    const QString path = dir_.filePath(QStringLiteral("length.dat"));
    QVERIFY(WriteFile(path, content.left(length)));

    const capture::SamplingFileRead read = capture::ReadSamplingFile(path);
    QCOMPARE(Outcome(read), outcome);
    if (!read.error)
        QVERIFY(read.record.samples == Ramp(7));
}

void SamplingFileTest::readErrors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("outcome");
    // Different system errors share a text here: a missing name or folder, and a path that goes on
    // below a regular file, all count as not found. A name of 300 letters exceeds the 255 bytes
    // that common Linux file systems allow.
    QTest::newRow("missing") << "missing.dat" << QStringLiteral("Datei nicht gefunden.");
    QTest::newRow("missing folder") << "nowhere/x.dat" << QStringLiteral("Datei nicht gefunden.");
    QTest::newRow("below a file") << "plain.dat/x.dat" << QStringLiteral("Datei nicht gefunden.");
    QTest::newRow("a folder") << "folder" << QStringLiteral("Ungültiger Dateiname.");
    QTest::newRow("name too long") << QString(300, QLatin1Char('n')) << QStringLiteral("Ungültiger Dateiname.");
}

void SamplingFileTest::readErrors()
{
    QFETCH(QString, name);
    QFETCH(QString, outcome);
    QVERIFY(WriteFile(dir_.filePath(QStringLiteral("plain.dat")), Layout(0, 0, 0, Ramp(7))));
    // From the second row on the folder is already there and mkdir returns false, so its result
    // says nothing about success.
    QDir(dir_.path()).mkdir(QStringLiteral("folder"));
    QCOMPARE(Outcome(capture::ReadSamplingFile(dir_.filePath(name))), outcome);
}

void SamplingFileTest::storeReplacesWithoutLeftovers()
{
    const QString folder = OpenFolder(QStringLiteral("replace"));
    const QString path = folder + QStringLiteral("/old.dat");
    // The old file is longer than the new content of 2003 bytes. Writing over it without cutting
    // it off would leave a tail of 'o' that the comparison below finds.
    QVERIFY(WriteFile(path, QByteArray(5000, 'o')));
    const QByteArray content = capture::ToByteArray(capture::EncodeSamplingFile(1, 2, Ramp(7)));
    QCOMPARE(Outcome(capture::StoreFile(path, content)), QStringLiteral("ok"));
    QCOMPARE(ReadFile(path), content);
    // A temporary file that stayed behind would appear as a second entry.
    QCOMPARE(Entries(folder), QStringList{QStringLiteral("old.dat")});
}

void SamplingFileTest::storeErrors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("missing folder") << "nowhere/x.dat" << QStringLiteral("Datei nicht gefunden.");
    QTest::newRow("a folder") << "folder" << QStringLiteral("Ungültiger Dateiname.");
    QTest::newRow("name too long") << QString(300, QLatin1Char('n')) << QStringLiteral("Ungültiger Dateiname.");
}

void SamplingFileTest::storeErrors()
{
    QFETCH(QString, name);
    QFETCH(QString, outcome);
    const QString folder = OpenFolder(QStringLiteral("errors"));
    QDir(folder).mkdir(QStringLiteral("folder"));
    // Taken after "folder" is made, so the list holds what each row starts with. A failed store
    // must leave exactly the same entries.
    const QStringList before = Entries(folder);
    QCOMPARE(Outcome(capture::StoreFile(folder + u'/' + name, QByteArray(2003, 'x'))), outcome);
    QCOMPARE(Entries(folder), before);
}

void SamplingFileTest::permissions_data()
{
    // What an unprivileged child does with old.dat ("read", "store", "store-limited" with a size
    // limit), the permission bits of the file and of its folder beforehand, and what it reports.
    QTest::addColumn<QStringList>("child");
    QTest::addColumn<int>("filePermissions");
    QTest::addColumn<int>("folderPermissions"); // 0: the folder stays open to all
    QTest::addColumn<QString>("output");
    // As octal modes these are 0444 for readOnly, 0606 for readWrite and 0505 for locked, which
    // can be entered and listed but takes no new, renamed or removed entries.
    const int readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const int readWrite = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther;
    const int locked = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    const QString denied = QStringLiteral("Dateizugriff verweigert.");
    QTest::newRow("write-protected file reads") << QStringList{"read"} << readOnly << 0 << QStringLiteral("ok 6 256");
    QTest::newRow("unreadable file is denied") << QStringList{"read"} << 0 << 0 << denied;
    // The file itself is writable here, so the refusal can only come from the folder. The next row
    // turns this round: the folder is open and replacing the file by a rename would be possible,
    // so the file's own bits must cause the refusal.
    QTest::newRow("store into a locked folder") << QStringList{"store"} << readWrite << locked << denied;
    QTest::newRow("store over a write-protected file") << QStringList{"store"} << readOnly << 0 << denied;
    QTest::newRow("store beyond the file size limit") << QStringList{"store-limited", "4096"} << readWrite << 0
                                                      << QStringLiteral("Kapazität der Diskette/Festplatte erschöpft.");
}

void SamplingFileTest::permissions()
{
    QFETCH(QStringList, child);
    QFETCH(int, filePermissions);
    QFETCH(int, folderPermissions);
    QFETCH(QString, output);

    // Each row gets a folder named after it, so permissions set for one row do not reach the next.
    const QString folder = OpenFolder(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
    const QString path = folder + QStringLiteral("/old.dat");
    const QByteArray old = Layout(6, 0x01, 0x00, Ramp(7, 8));
    QVERIFY(WriteFile(path, old));
    // The file is written and given its bits before the folder is locked, since nothing can be
    // created in a locked folder without root's rights. A value of 0 means no permissions at all
    // for the file, but no change for the folder.
    QVERIFY(QFile::setPermissions(path, QFile::Permissions::fromInt(filePermissions)));
    if (folderPermissions != 0)
        QVERIFY(QFile::setPermissions(folder, QFile::Permissions::fromInt(folderPermissions)));

    // The path goes second, where RunChild expects it: "store-limited", "4096" becomes
    // "store-limited", path, "4096".
    child.insert(1, path);
    const testsupport::ChildRun run = testsupport::RunSelfAsChild(child);
    // Access is given back before the first check, because a failing QCOMPARE leaves the function
    // at once. The checks below must read the file, and the temporary folder must be removable at
    // the end.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QString::fromUtf8(run.output), output);
    // Whatever failed, the old file is whole and nothing was left beside it.
    QCOMPARE(ReadFile(path), old);
    QCOMPARE(Entries(folder), QStringList{QStringLiteral("old.dat")});
}

void SamplingFileTest::childRunsFromAClosedFolder()
{
    if (!testsupport::RunningAsRoot())
        QSKIP("only a child that drops to another user meets a folder closed to it");
    // A clone in root's home: the test program lies in a folder only root may enter.
    const QTemporaryDir closed;
    QVERIFY(QFile::setPermissions(closed.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString program = closed.filePath(QStringLiteral("test_samplingfile"));
    // QFile::copy takes the permissions along, so the copy can be executed.
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), program));
    const QString path = OpenFolder(QStringLiteral("relayed")) + QStringLiteral("/capture.dat");
    QVERIFY(WriteFile(path, Layout(6, 0x01, 0x00, Ramp(7))));

    QProcess relay;
    // The relay's error output goes straight to the test log, while its standard output is kept
    // for the comparison below.
    relay.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    relay.start(program, {QString::fromLatin1(testsupport::ChildFlag), QStringLiteral("relay"), path});
    // This is also false if the program could not be started at all.
    QVERIFY(relay.waitForFinished(60000));
    QCOMPARE(relay.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(relay.readAllStandardOutput()), QStringLiteral("0: ok 6 256"));
}

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    // The flag is looked for before Qt Test sees the command line, which would not know it. mid(2)
    // drops the program name and the flag, so RunChild gets the command first and the path second.
    if (argc >= 2 && qstrcmp(argv[1], testsupport::ChildFlag) == 0)
        return RunChild(QCoreApplication::arguments().mid(2));
    SamplingFileTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_samplingfile.moc"
