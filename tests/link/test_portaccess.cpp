// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a port can be opened and why an open failed: the marks of the prompt's list and the
// reason line. The permission case runs in a child process that is "nobody" when tests run as root.
#include "link/PortAccess.h"
#include "link/PortDevice.h"
#include "link/PortSurvey.h"
#include "link/RS232.h"
#include "sim/PseudoTerminal.h"
#include "tests/capture/Unprivileged.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <future>

using devlink::PortAccess;

// Checks how a port's state is found from its path and its lock files, and which German reason a
// failed RS232 open reports. A pseudo-terminal stands in for the serial line and is reached as
// COM6 through a link in the port link folder, which the set-up makes anew before every test row.
// The permission test starts this same program again as a child, which prints its port list and
// its open failure for the parent to compare. Declaring the metatype lets PortAccess values stand
// in the data tables.
Q_DECLARE_METATYPE(PortAccess)

namespace {

bool WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Builds the lock file name from the path after its first five characters, "/dev/", with slashes
// turned into underscores: /dev/pts/4 gives LCK..pts_4. The path must therefore begin with /dev/.
QString LockName(const QString& ptyPath)
{
    return QStringLiteral("LCK..") + ptyPath.mid(5).replace(QLatin1Char('/'), QLatin1Char('_'));
}

// Returns the id of a process that has just ended, for a lock file left behind by its owner.
long EndedPid()
{
    const pid_t child = fork();
    // _exit skips the exit handlers and stdio flushing that the child inherited from the test
    // program.
    if (child == 0)
        _exit(0);
    // Without the wait the child would stay a zombie, whose id still counts as an existing
    // process.
    waitpid(child, nullptr, 0);
    return child;
}

// The child's side: the list's entries and the reason of a failed open of COM6, line by line.
int RunChild()
{
    QByteArray report;
    for (const devlink::PortChoice& choice : devlink::ListPortChoices(devlink::SurveyPorts(), QStringLiteral("9600")))
        report += choice.Shown.toUtf8() + '\n';
    devlink::RS232 link;
    const int opened = link.OpenPort(QStringLiteral("COM6:9600"));
    // The line starts with OpenPort's result, so a refused open reads "0 " and then the reason.
    report += QByteArray::number(opened) + ' ' + link.OpenFailure().toUtf8() + '\n';
    std::fputs(report.constData(), stdout);
    return 0;
}

} // namespace

// Qt Test calls initTestCase() once and init() before each data row, so the folder lasts for the
// whole run while the pseudo-terminal is a new one for every row.
class PortAccessTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void checked_data();
    void checked();
    void lockFileOfARunningProcess_data();
    void lockFileOfARunningProcess();
    void lockThatIsNoFileCountsAsNone_data();
    void lockThatIsNoFileCountsAsNone();
    void lockInTheWayOfTheOpen_data();
    void lockInTheWayOfTheOpen();
    void portHeldOpenIsInUse();
    void reasonOfAFailedOpen_data();
    void reasonOfAFailedOpen();
    void portWithoutPermissionIsMarked();

private:
    QTemporaryDir dir_;
    std::unique_ptr<sim::PseudoTerminal> pty_;
};

void PortAccessTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    // Set before the first PortLinkFolder() call, so that a configuration folder looked up from
    // here on lies in the temporary folder and not in the user's own.
    qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit());
    QVERIFY(QDir().mkpath(devlink::PortLinkFolder()));
    QVERIFY(WriteFile(dir_.filePath(QStringLiteral("capture.dat")), "not a line"));
}

void PortAccessTest::init()
{
    // The new terminal is opened before the assignment closes the old one, so its path differs
    // from the last row's and the COM6 link has to be made again.
    pty_ = std::make_unique<sim::PseudoTerminal>();
    QVERIFY(pty_->IsOpen());
    const QString link = devlink::PortLinkFolder() + QStringLiteral("/COM6");
    // QFile::link does not replace an existing name. On the first row there is nothing to remove,
    // and the failure is ignored.
    QFile::remove(link);
    QVERIFY(QFile::link(pty_->SlavePath(), link));
}

void PortAccessTest::checked_data()
{
    QTest::addColumn<QString>("path"); // "pty": the test's pseudo-terminal; relative: in the test folder
    QTest::addColumn<PortAccess>("access");
    QTest::newRow("free pseudo-terminal") << "pty" << PortAccess::Free;
    // This row and the COM64 one below need a machine without a /dev/ttyUSB31.
    QTest::newRow("missing") << "/dev/ttyUSB31" << PortAccess::Missing;
    QTest::newRow("missing folder") << "/dev/serial/by-id/none/x" << PortAccess::Missing;
    QTest::newRow("regular file") << "capture.dat" << PortAccess::NotSerial;
    QTest::newRow("folder") << "/dev/pts" << PortAccess::NotSerial;
}

void PortAccessTest::checked()
{
    QFETCH(QString, path);
    QFETCH(PortAccess, access);
    if (path == u"pty")
        path = pty_->SlavePath();
    else if (!path.startsWith(QLatin1Char('/')))
        path = dir_.filePath(path);
    QCOMPARE(devlink::CheckPort(path).Access, access);
}

void PortAccessTest::lockFileOfARunningProcess_data()
{
    QTest::addColumn<QByteArray>("content"); // %1: a process id
    QTest::addColumn<bool>("running");
    QTest::addColumn<PortAccess>("access");
    QTest::newRow("as Qt writes it") << QByteArray("%1\nquelvarin\nhost\n") << true << PortAccess::InUse;
    // Padding puts blanks before the process id, which must be skipped when the number is read.
    QTest::newRow("uucp style") << QByteArray("%1\n").rightJustified(14, ' ') << true << PortAccess::InUse;
    QTest::newRow("process ended") << QByteArray("%1\nquelvarin\nhost\n") << false << PortAccess::Free;
    // The second line holds the id of a live process, yet the port is free: the id counts on the
    // first line alone.
    QTest::newRow("no process id") << QByteArray("quelvarin\n%1\n") << true << PortAccess::Free;
}

void PortAccessTest::lockFileOfARunningProcess()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, running);
    QFETCH(PortAccess, access);
    QTemporaryDir locks;
    const long pid = running ? long(getpid()) : EndedPid();
    QVERIFY(WriteFile(locks.filePath(LockName(pty_->SlavePath())), QString::fromLatin1(content).arg(pid).toLatin1()));
    // The first folder holds no lock, so the check has to go on to the second. The next line
    // leaves the second out and must find the port free, which shows that the lock file made the
    // difference.
    QCOMPARE(devlink::CheckPort(pty_->SlavePath(), {dir_.path(), locks.path()}).Access, access);
    QCOMPARE(devlink::CheckPort(pty_->SlavePath(), {dir_.path()}).Access, PortAccess::Free);
}

void PortAccessTest::lockThatIsNoFileCountsAsNone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a pipe") << "pipe";
    QTest::newRow("a link to a pipe") << "link";
}

// Anyone may make a FIFO under a lock file's name in /tmp: reading it must neither wait for a
// writer nor count as a lock.
void PortAccessTest::lockThatIsNoFileCountsAsNone()
{
    QFETCH(QString, kind);
    QTemporaryDir locks;
    const QString lock = locks.filePath(LockName(pty_->SlavePath()));
    const QString fifo = kind == u"pipe" ? lock : locks.filePath(QStringLiteral("fifo"));
    const QByteArray fifoName = QFile::encodeName(fifo);
    QCOMPARE(::mkfifo(fifoName.constData(), 0666), 0);
    if (fifo != lock)
        QVERIFY(QFile::link(fifo, lock));

    const QString device = pty_->SlavePath();
    // The check runs on its own thread so that a read stuck on the pipe fails the test after ten
    // seconds instead of hanging it.
    auto check = std::async(std::launch::async, [&] { return devlink::CheckPort(device, {locks.path()}).Access; });
    const bool returned = check.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    // The future's destructor waits for the thread, so a stuck reader must be released before
    // QVERIFY can return. Opening without blocking fails at once if nobody is reading, and closing
    // the invalid descriptor then does nothing.
    if (!returned)
        ::close(::open(fifoName.constData(), O_WRONLY | O_NONBLOCK)); // frees a reader waiting in its open
    QVERIFY(returned);
    QCOMPARE(check.get(), PortAccess::Free);
}

void PortAccessTest::lockInTheWayOfTheOpen_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("inTheWay");
    QTest::newRow("no lock") << "none" << false;
    QTest::newRow("a lock file") << "file" << false;
    // A pipe or a folder under the lock's name is reported by its path; a regular file is not,
    // even though it may be a lock.
    QTest::newRow("a pipe") << "pipe" << true;
    QTest::newRow("a folder") << "folder" << true;
}

// Qt reads the lock it finds in the first folder it may write; the folders after it do not count.
void PortAccessTest::lockInTheWayOfTheOpen()
{
    QFETCH(QString, kind);
    QFETCH(bool, inTheWay);
    QTemporaryDir first, second;
    const QString lock = first.filePath(LockName(pty_->SlavePath()));
    const QByteArray lockName = QFile::encodeName(lock);
    if (kind == u"file")
        QVERIFY(WriteFile(lock, "1\n"));
    if (kind == u"pipe")
        QCOMPARE(::mkfifo(lockName.constData(), 0666), 0);
    if (kind == u"folder")
        QVERIFY(QDir().mkdir(lock));
    // This pipe is there in every row, so a search that went past the first writable folder would
    // report it even in the row without a lock.
    QCOMPARE(::mkfifo(QFile::encodeName(second.filePath(LockName(pty_->SlavePath()))).constData(), 0666), 0);
    const QString missing = dir_.filePath(QStringLiteral("no-such-folder"));
    // The missing folder cannot be written and is passed over, which leaves the second entry as
    // the one that counts.
    QCOMPARE(devlink::LockInTheWay(pty_->SlavePath(), {missing, first.path(), second.path()}),
             inTheWay ? lock : QString());
}

// Another program that holds the port has locked it; the list sees the lock without opening.
void PortAccessTest::portHeldOpenIsInUse()
{
    QSerialPort holder(pty_->SlavePath());
    QVERIFY(holder.open(QIODevice::ReadWrite));
    QCOMPARE(devlink::CheckPort(pty_->SlavePath()).Access, PortAccess::InUse);
    devlink::RS232 link;
    QCOMPARE(link.OpenPort(QStringLiteral("COM6:19200,N,8,1")), 0);
    QCOMPARE(link.OpenFailure(), QStringLiteral("COM6 (%1): belegt").arg(pty_->SlavePath()));

    holder.close();
    QCOMPARE(devlink::CheckPort(pty_->SlavePath()).Access, PortAccess::Free);
    // The same RS232 object that failed above now succeeds, by path instead of COM name, and its
    // old failure text must be gone.
    QCOMPARE(link.OpenPort(pty_->SlavePath() + QStringLiteral(":19200,N,8,1")), 1);
    QCOMPARE(link.OpenFailure(), QString());
}

void PortAccessTest::reasonOfAFailedOpen_data()
{
    QTest::addColumn<QString>("text"); // %1: the test folder
    QTest::addColumn<QString>("reason");
    // COM33 stands for /dev/ttyUSB0, so COM64 is /dev/ttyUSB31. The reason names both the COM name
    // and the device behind it.
    QTest::newRow("missing, by COM name") << "COM64:19200,N,8,1"
                                          << "COM64 (/dev/ttyUSB31): nicht vorhanden";
    QTest::newRow("missing, by path") << "/dev/ttyACM9:19200,N,8,1"
                                      << "/dev/ttyACM9: nicht vorhanden";
    QTest::newRow("no serial line") << "/dev/null:19200,N,8,1"
                                    << "/dev/null: keine serielle Leitung";
    QTest::newRow("linked to a file") << "COM7:19200,N,8,1"
                                      << "COM7 (%1/capture.dat): keine serielle Leitung";
    QTest::newRow("link that leads nowhere") << "COM22:19200,N,8,1"
                                             << "COM22 (/dev/nonexistent): nicht vorhanden";
    // The number has at most two digits, so COM109 reads as COM10 with a stray 9 where a colon or
    // the end must follow.
    QTest::newRow("name running on") << "COM109:9600"
                                     << "„COM109“ ist kein Portname: nach COM1..COM99 muss „:“ oder das Ende folgen";
    QTest::newRow("not a port name") << "LPT1:19200,N,8,1"
                                     << "„LPT1“ ist kein Port (COM1..COM99 oder ein Gerät unter /dev)";
    QTest::newRow("path elsewhere") << "/tmp/ttyUSB0:19200,N,8,1"
                                    << "„/tmp/ttyUSB0“ ist kein Port (COM1..COM99 oder ein Gerät unter /dev)";
}

void PortAccessTest::reasonOfAFailedOpen()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);
    const QString link = devlink::PortLinkFolder() + QStringLiteral("/COM7");
    QFile::remove(link);
    QVERIFY(QFile::link(dir_.filePath(QStringLiteral("capture.dat")), link));
    const QString dangling = devlink::PortLinkFolder() + QStringLiteral("/COM22");
    QFile::remove(dangling);
    // A symbolic link can be made without its target, which gives a COM name that exists but leads
    // nowhere.
    QVERIFY(QFile::link(QStringLiteral("/dev/nonexistent"), dangling));
    devlink::RS232 port;
    QCOMPARE(port.OpenPort(text), 0);
    // The reason shows the link's target with symbolic links resolved, so the expected folder is
    // made canonical too, in case the temporary folder is itself reached through a link.
    QCOMPARE(port.OpenFailure(), reason.replace(QStringLiteral("%1"), QDir(dir_.path()).canonicalPath()));
}

void PortAccessTest::portWithoutPermissionIsMarked()
{
    // As root the line goes to the group dialout, as a serial adapter's does; otherwise only the
    // owner, who runs the child, is shut out.
    const QByteArray slave = QFile::encodeName(pty_->SlavePath());
    // Permission bits do not hold back root, so the child must run as another user, and mode 0660
    // shuts that user out.
    if (testsupport::RunningAsRoot()) {
        const group* dialout = getgrnam("dialout");
        QVERIFY(dialout);
        QCOMPARE(chown(slave.constData(), 0, dialout->gr_gid), 0);
        QCOMPARE(chmod(slave.constData(), 0660), 0);
    } else {
        // The owner's bits decide for the owner even when the group's would allow more, so 0060
        // denies the user who runs the test.
        QCOMPARE(chmod(slave.constData(), 0060), 0);
    }
    // The group is read back from the device because without root it is whatever the system gave
    // the terminal.
    struct stat node {};
    QCOMPARE(stat(slave.constData(), &node), 0);
    const QString mark =
        QStringLiteral("kein Zugriff – Gruppe %1?").arg(QString::fromLocal8Bit(getgrgid(node.st_gid)->gr_name));
    // QTemporaryDir makes its folder for the owner alone, so a child under another user could not
    // follow the COM6 link in it.
    testsupport::MakeReachable(devlink::PortLinkFolder());

    const testsupport::ChildRun child = testsupport::RunSelfAsChild({});
    QCOMPARE(child.exitCode, 0);
    const QStringList lines = QString::fromUtf8(child.output).split(QLatin1Char('\n'));
    // The list entry and the failure reason must end in the same mark.
    const QString entry = QStringLiteral("COM6:9600 — Verknüpfung → %1 — %2").arg(pty_->SlavePath(), mark);
    QVERIFY2(lines.contains(entry), child.output.constData());
    QVERIFY2(lines.contains(QStringLiteral("0 COM6 (%1): %2").arg(pty_->SlavePath(), mark)), child.output.constData());
}

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    // The child's flag is looked for before Qt Test sees the arguments, so the child prints its
    // report and runs no tests. This branch is why the file has its own main.
    if (argc >= 2 && qstrcmp(argv[1], testsupport::ChildFlag) == 0)
        return RunChild();
    PortAccessTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_portaccess.moc"
