// SPDX-License-Identifier: GPL-3.0-or-later
// Publishing the device as a COM name: the link and its id file come and go with their owner,
// the id file is locked while the owner runs, and a link that is not a leftover of ours is never
// touched.
#include "link/PortDevice.h"
#include "sim/PortLink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString Folder()
{
    return devlink::PortLinkFolder();
}

// A file that cannot be opened gives a marker text, so a failed comparison tells it apart from a
// file that is merely empty.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Replaces what the file held before. A failed check here marks the test as failed but returns
// only from this helper, so the caller goes on.
void WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

// A process id that has just ended.
pid_t EndedPid()
{
    const pid_t child = fork();
    // _exit() leaves without running exit handlers or flushing buffers copied from the parent,
    // which could otherwise print test output twice.
    if (child == 0)
        _exit(0);
    // Reaps the child; until then it stays a zombie and its pid still counts as existing.
    waitpid(child, nullptr, 0);
    return child;
}

} // namespace

class PortLinkTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void publishesAndRemoves_data();
    void publishesAndRemoves();
    void refusesNamesThatAreNoPorts_data();
    void refusesNamesThatAreNoPorts();
    void leavesOthersLinksAlone_data();
    void leavesOthersLinksAlone();
    void replacesLeftoverOfAnEndedRun_data();
    void replacesLeftoverOfAnEndedRun();
    void idFileIsLockedWhilePublished();
    void leavesALinkReplacedMeanwhile();
    void madeFolderWhenMissing();

private:
    QTemporaryDir config_;
};

void PortLinkTest::initTestCase()
{
    // A failure here keeps the tests from running, which matters because init() deletes a folder
    // recursively: it must lie below the temporary directory, not in the user's own configuration.
    QVERIFY(config_.isValid());
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
}

// Runs before each data row but after the matching _data function, so a row starts from an empty
// folder and files made in a _data function would be lost.
void PortLinkTest::init()
{
    QDir(Folder()).removeRecursively();
    QVERIFY(QDir().mkpath(Folder()));
}

void PortLinkTest::publishesAndRemoves_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::newRow("COM6") << "COM6"
                          << "COM6";
    // Given in lower case, the name is expected in upper case for both the link and the id file.
    QTest::newRow("lower case") << "com12"
                                << "COM12";
    QTest::newRow("COM99") << "COM99"
                           << "COM99";
}

void PortLinkTest::publishesAndRemoves()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    const QString link = Folder() + '/' + file;
    {
        const sim::PortLink published(name, QStringLiteral("/dev/null"));
        QCOMPARE(published.Result(), sim::PortLink::Outcome::Published);
        QCOMPARE(published.LinkPath(), link);
        QCOMPARE(QFileInfo(link).symLinkTarget(), QStringLiteral("/dev/null"));
        QCOMPARE(ReadAll(link + ".pid").trimmed(), QByteArray::number(getpid()));
        QVERIFY(!published.ReplacedLeftover());
        QCOMPARE(devlink::PortDevicePath(file), QStringLiteral("/dev/null"));
    }
    // isSymLink() looks at the link itself, whereas exists() would follow it and miss one whose
    // target is gone.
    QVERIFY(!QFileInfo(link).isSymLink());
    QVERIFY(!QFileInfo::exists(link + ".pid"));
    // QDir::System also lists dangling links and pipes, which would otherwise be left out and let
    // the empty-list check pass.
    QCOMPARE(QDir(Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), QStringList());
}

void PortLinkTest::refusesNamesThatAreNoPorts_data()
{
    QTest::addColumn<QString>("name");
    // Covers the numbers just below and just above the range 1 to 99, a leading zero, another
    // prefix, and text around a valid name. The trailing newline catches a pattern whose end
    // anchor also matches before a final line break.
    for (const char* name : {"COM0", "COM06", "COM100", "LPT1", "", "\\\\.\\COM6", "COM6/x", "COM6\n"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void PortLinkTest::refusesNamesThatAreNoPorts()
{
    QFETCH(QString, name);
    const sim::PortLink published(name, QStringLiteral("/dev/null"));
    QCOMPARE(published.Result(), sim::PortLink::Outcome::Failed);
    QVERIFY(!published.Message().isEmpty());
    QCOMPARE(QDir(Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), QStringList());
}

void PortLinkTest::leavesOthersLinksAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("idFile"); // none, a pipe, or one whose lock another run holds
    QTest::newRow("a user's link") << "link"
                                   << "none";
    QTest::newRow("a dangling link") << "dangling"
                                     << "none";
    QTest::newRow("a plain file") << "file"
                                  << "none";
    // Opening a pipe for reading normally blocks until a writer comes, so an ordinary open of this
    // id file would hang the run.
    QTest::newRow("a link whose id file is a pipe") << "link"
                                                    << "pipe";
    QTest::newRow("a link of a running device") << "link"
                                                << "held";
}

void PortLinkTest::leavesOthersLinksAlone()
{
    QFETCH(QString, kind);
    QFETCH(QString, idFile);
    const QString link = Folder() + QStringLiteral("/COM6");
    // Differs from the /dev/null asked for below, so a replaced link would show in the comparison
    // of targets.
    const QString target = kind == "dangling" ? QStringLiteral("/dev/no-such-device") : QStringLiteral("/dev/zero");
    if (kind == "file")
        WriteFile(link, "mine");
    else
        QVERIFY(QFile::link(target, link));
    const QByteArray idPath = QFile::encodeName(link + ".pid");
    int held = -1;
    if (idFile == "pipe")
        QCOMPARE(::mkfifo(idPath.constData(), 0600), 0);
    if (idFile == "held") {
        WriteFile(link + ".pid", "1\n");
        held = ::open(idPath.constData(), O_RDONLY | O_CLOEXEC);
        // flock() locks belong to the open file description, so this one conflicts with an open
        // made by PortLink even though both are in one process.
        QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);
    }

    {
        const sim::PortLink published(QStringLiteral("COM6"), QStringLiteral("/dev/null"));
        QCOMPARE(published.Result(), sim::PortLink::Outcome::Occupied);
        QVERIFY(published.Message().contains(link));
    }
    if (kind == "file") {
        QCOMPARE(ReadAll(link), QByteArray("mine"));
    } else {
        QCOMPARE(QFileInfo(link).symLinkTarget(), target);
    }
    struct stat info {};
    // Without an id file at the start, none may appear; lstat() finds the pipe or the held file
    // without opening it.
    if (idFile == "none")
        QVERIFY(!QFileInfo::exists(link + ".pid"));
    else
        QCOMPARE(::lstat(idPath.constData(), &info), 0);
    if (idFile == "pipe")
        QVERIFY(S_ISFIFO(info.st_mode));
    if (held >= 0) {
        QCOMPARE(ReadAll(link + ".pid"), QByteArray("1\n"));
        ::close(held);
    }
}

void PortLinkTest::replacesLeftoverOfAnEndedRun_data()
{
    // Without its lock an id file proves nothing, whatever pid it names: pids are reused.
    QTest::addColumn<QByteArray>("idText");
    QTest::newRow("an ended process") << QByteArray::number(EndedPid()) + '\n';
    QTest::newRow("a running process") << QByteArray("1\n"); // init runs as long as the machine does
    QTest::newRow("garbage") << QByteArray("not a number\n");
}

void PortLinkTest::replacesLeftoverOfAnEndedRun()
{
    QFETCH(QByteArray, idText);
    const QString link = Folder() + QStringLiteral("/COM6");
    // The target does not exist, as after a terminal has closed. A dangling link without an id
    // file is refused in leavesOthersLinksAlone(); the unlocked id file makes the difference.
    QVERIFY(QFile::link(QStringLiteral("/dev/pts/no-longer"), link));
    WriteFile(link + ".pid", idText);
    {
        const sim::PortLink published(QStringLiteral("COM6"), QStringLiteral("/dev/null"));
        QCOMPARE(published.Result(), sim::PortLink::Outcome::Published);
        QVERIFY(published.ReplacedLeftover());
        QCOMPARE(QFileInfo(link).symLinkTarget(), QStringLiteral("/dev/null"));
        QCOMPARE(ReadAll(link + ".pid").trimmed(), QByteArray::number(getpid()));
    }
    QVERIFY(!QFileInfo(link).isSymLink());
}

void PortLinkTest::idFileIsLockedWhilePublished()
{
    const QString link = Folder() + QStringLiteral("/COM6");
    const QByteArray idPath = QFile::encodeName(link + ".pid");
    {
        const sim::PortLink published(QStringLiteral("COM6"), QStringLiteral("/dev/null"));
        QCOMPARE(published.Result(), sim::PortLink::Outcome::Published);
        // A second open has a lock of its own, so even a shared one is refused while the exclusive
        // lock is held; EWOULDBLOCK sets that apart from other errors.
        const int probe = ::open(idPath.constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(probe >= 0);
        QCOMPARE(::flock(probe, LOCK_SH | LOCK_NB), -1);
        QCOMPARE(errno, EWOULDBLOCK);
        ::close(probe);
        QCOMPARE(devlink::PortDevicePath(QStringLiteral("COM6")), QStringLiteral("/dev/null"));
    }
    QVERIFY(!QFileInfo::exists(link + ".pid"));
}

void PortLinkTest::leavesALinkReplacedMeanwhile()
{
    const QString link = Folder() + QStringLiteral("/COM6");
    {
        const sim::PortLink published(QStringLiteral("COM6"), QStringLiteral("/dev/null"));
        QCOMPARE(published.Result(), sim::PortLink::Outcome::Published);
        // Another copy of this program in the same process cannot take the name either.
        const sim::PortLink second(QStringLiteral("COM6"), QStringLiteral("/dev/zero"));
        QCOMPARE(second.Result(), sim::PortLink::Outcome::Occupied);
        // At the end of the block second goes first, then published. Neither may remove the new
        // link, although it has the very target second asked for: second never got the name, and
        // published finds a link that no longer leads to its own target.
        QVERIFY(QFile::remove(link));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), link));
    }
    QCOMPARE(QFileInfo(link).symLinkTarget(), QStringLiteral("/dev/zero"));
}

void PortLinkTest::madeFolderWhenMissing()
{
    // init() has just made the folder; removing it with its parent makes the constructor create
    // the path itself.
    QVERIFY(QDir(config_.path() + QStringLiteral("/quelvarin")).removeRecursively());
    const sim::PortLink published(QStringLiteral("COM3"), QStringLiteral("/dev/null"));
    QCOMPARE(published.Result(), sim::PortLink::Outcome::Published);
    QVERIFY(QFileInfo(Folder() + QStringLiteral("/COM3")).isSymLink());
}

QTEST_GUILESS_MAIN(PortLinkTest)
#include "test_portlink.moc"
