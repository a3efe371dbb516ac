// SPDX-License-Identifier: GPL-3.0-or-later
// Waiting for a port: which devices count as usable without being opened, folders watched from
// above until they exist, and the watch telling once when the device of a port text has come.
#include "link/FolderWatch.h"
#include "link/LiveProcess.h"
#include "link/PortDevice.h"
#include "link/PortWatch.h"
#include "sim/PortLink.h"
#include "sim/PseudoTerminal.h"
#include "tests/capture/Unprivileged.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The link's path is also the stem of its id file, which has .pid appended.
QString Com6Link()
{
    return devlink::PortLinkFolder() + QStringLiteral("/COM6");
}

// The child's side: where COM6 leads for it, and whether that looks usable.
int RunChild()
{
    // The state of the id file is reported along with the verdict. A held lock shows that the
    // child could reach the link folder, so that "not usable" is not simply the result of a
    // leftover or unreachable link.
    const bool usable = devlink::PortLooksUsable(QStringLiteral("COM6:19200,N,8,1"));
    const bool held = devlink::IdFileState(Com6Link() + QStringLiteral(".pid")) == devlink::IdFile::Held;
    // lineOfAnotherUserIsNotUsable() compares this line word for word, so both have to change
    // together.
    std::printf("%s %s %s\n", qPrintable(devlink::PortDevicePath(QStringLiteral("COM6"))), held ? "held" : "not held",
                usable ? "usable" : "not usable");
    return 0;
}

} // namespace

// Tests start with an empty link folder and a fresh pseudo-terminal. They lead COM6 to various
// targets and look at what PortLooksUsable() and the two watches make of it.
class PortWatchTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void usableWithoutOpening_data();
    void usableWithoutOpening();
    void nameThatRunsOnIsNotUsable();
    void lineOfAnotherUserIsNotUsable();
    void folderThatComesLaterIsWatched();
    void watchTellsOnceWhenTheDeviceComes();

private:
    QTemporaryDir dir_;
    std::unique_ptr<sim::PseudoTerminal> pty_;
};

void PortWatchTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit());
}

void PortWatchTest::init()
{
    // Takes away the links and id files of the previous test or row. This works because the link
    // folder lies below this one; it is created again empty straight after.
    QDir(dir_.filePath(QStringLiteral("quelvarin"))).removeRecursively();
    QVERIFY(QDir().mkpath(devlink::PortLinkFolder()));
    pty_ = std::make_unique<sim::PseudoTerminal>();
    QVERIFY(pty_->IsOpen());
}

// The target column is either a keyword that usableWithoutOpening() turns into a set-up, or a path
// to link to as it stands. An empty target makes no link.
void PortWatchTest::usableWithoutOpening_data()
{
    QTest::addColumn<QString>("target"); // what COM6 leads to
    QTest::addColumn<bool>("usable");
    QTest::newRow("free line of a running device") << "published" << true;
    // The same terminal as in the first row, but without an id file held by a running device, is
    // not accepted.
    QTest::newRow("pseudo-terminal through a plain link") << "pty" << false;
    QTest::newRow("line held by another program") << "held" << false;
    QTest::newRow("no link: the table's ttyS5") << "" << false;
    QTest::newRow("link whose device went") << "gone" << false;
    QTest::newRow("leftover of a killed device") << "leftover" << false;
    QTest::newRow("regular file") << "file" << false;
    QTest::newRow("fifo") << "fifo" << false;
    QTest::newRow("character device of another class") << "/dev/null" << false;
}

void PortWatchTest::usableWithoutOpening()
{
    QFETCH(QString, target);
    QFETCH(bool, usable);
    // Declared outside the branches so that the published link lives until the check at the end.
    std::unique_ptr<sim::PortLink> published;
    QString path = target;
    if (target == u"published") {
        published = std::make_unique<sim::PortLink>(QStringLiteral("COM6"), pty_->SlavePath());
        QCOMPARE(published->Result(), sim::PortLink::Outcome::Published);
        // PortLink has made the COM6 link itself, and an empty path keeps the code below from
        // making it a second time.
        path.clear();
    } else if (target == u"pty" || target == u"held" || target == u"leftover") {
        path = pty_->SlavePath();
    } else if (target == u"gone") {
        // Nothing is created at this path, so the link dangles.
        path = dir_.filePath(QStringLiteral("pts-that-went"));
    } else if (target == u"file") {
        path = dir_.filePath(QStringLiteral("capture.dat"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (target == u"fifo") {
        path = dir_.filePath(QStringLiteral("fifo"));
        QFile::remove(path);
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0666), 0);
    }
    if (!path.isEmpty())
        QVERIFY(QFile::link(path, Com6Link()));
    if (target == u"leftover") {
        // The child has ended and been waited for before its id is written, so the id file names
        // no running process and nobody holds its lock.
        const pid_t ended = fork();
        if (ended == 0)
            _exit(0);
        QCOMPARE(waitpid(ended, nullptr, 0), ended);
        QFile pidFile(Com6Link() + QStringLiteral(".pid"));
        QVERIFY(pidFile.open(QIODevice::WriteOnly));
        pidFile.write(QByteArray::number(ended) + '\n');
    }
    // Constructing the port does not open it. In the "held" row it is opened and stays open until
    // after the check.
    QSerialPort holder(pty_->SlavePath());
    if (target == u"held")
        QVERIFY(holder.open(QIODevice::ReadWrite));
    QCOMPARE(devlink::PortLooksUsable(QStringLiteral("COM6:19200,N,8,1")), usable);
}

// Cut at five characters, "COM100" would be COM10: a port it does not name.
void PortWatchTest::nameThatRunsOnIsNotUsable()
{
    const sim::PortLink link(QStringLiteral("COM10"), pty_->SlavePath());
    QCOMPARE(link.Result(), sim::PortLink::Outcome::Published);
    // The shorter name is shown to be usable first, so the refusal that follows is due to the
    // extra digit.
    QVERIFY(devlink::PortLooksUsable(QStringLiteral("COM10:19200,N,8,1")));
    QVERIFY(!devlink::PortLooksUsable(QStringLiteral("COM100:19200,N,8,1")));
}

// Root may open any line: the check is made by an ordinary user, for whom the line is closed.
void PortWatchTest::lineOfAnotherUserIsNotUsable()
{
    const QByteArray slave = QFile::encodeName(pty_->SlavePath());
    const sim::PortLink published(QStringLiteral("COM6"), pty_->SlavePath());
    QCOMPARE(published.Result(), sim::PortLink::Outcome::Published);
    // Run as root, the child is an ordinary user and 0600 shuts it out. Run as an ordinary user,
    // the child is the owner, whom 0600 would let in, so all rights are removed.
    QCOMPARE(chmod(slave.constData(), testsupport::RunningAsRoot() ? 0600 : 0000), 0);
    // A QTemporaryDir is open to its owner alone, so another user could not even get to the link.
    testsupport::MakeReachable(devlink::PortLinkFolder());
    // Starts this program again with the child flag, which main() hands to RunChild().
    const testsupport::ChildRun child = testsupport::RunSelfAsChild({});
    QCOMPARE(child.exitCode, 0);
    QCOMPARE(child.output, pty_->SlavePath().toLocal8Bit() + " held not usable\n");
}

void PortWatchTest::folderThatComesLaterIsWatched()
{
    // The paths are compared as text below, so a symbolic link in the temporary path is resolved
    // beforehand.
    const QString top = QDir(dir_.path()).canonicalPath();
    const QString folder = top + QStringLiteral("/a/b/c");
    devlink::FolderWatch watch;
    watch.Watch({folder, top + QStringLiteral("/a")});
    // Neither folder exists yet. Both fall back to the same nearest existing parent, which is
    // listed once.
    QCOMPARE(watch.Watched(), QStringList{top});

    QSignalSpy changed(&watch, &devlink::FolderWatch::Changed);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(changed.wait());
    // Once the folders exist they are watched themselves, in the order asked for, and the parent
    // is dropped.
    QCOMPARE(watch.Watched(), (QStringList{top + QStringLiteral("/a/b/c"), top + QStringLiteral("/a")}));

    // Starts the count afresh, so that the size below covers just the new entry.
    changed.clear();
    QFile entry(folder + QStringLiteral("/COM6"));
    QVERIFY(entry.open(QIODevice::WriteOnly));
    QVERIFY(changed.wait());
    QCOMPARE(changed.size(), 1); // a burst of changes is told once

    watch.Stop();
    QVERIFY(watch.Watched().isEmpty());
}

void PortWatchTest::watchTellsOnceWhenTheDeviceComes()
{
    devlink::PortWatch watch;
    QSignalSpy usable(&watch, &devlink::PortWatch::PortUsable);
    watch.Watch(QStringLiteral("COM6:19200,N,8,1"));
    QVERIFY(watch.Watching());

    // A link to something that is no line is looked at and passed over.
    const QString file = dir_.filePath(QStringLiteral("not-a-line"));
    QFile(file).open(QIODevice::WriteOnly);
    QVERIFY(QFile::link(file, Com6Link()));
    // The inner folder watch is found as a child object. Its signal shows when a change has been
    // seen, so the test can assert that nothing was reported without waiting a fixed time.
    auto* folders = watch.findChild<devlink::FolderWatch*>();
    QVERIFY(folders);
    QSignalSpy looked(folders, &devlink::FolderWatch::Changed);
    QVERIFY(looked.wait());
    QCOMPARE(usable.size(), 0);
    QVERIFY(watch.Watching());

    // Frees the name COM6 for the real device.
    QVERIFY(QFile::remove(Com6Link()));
    const sim::PortLink published(QStringLiteral("COM6"), pty_->SlavePath());
    QVERIFY(usable.wait());
    QCOMPARE(usable.size(), 1);
    QVERIFY(!watch.Watching());
    QVERIFY(folders->Watched().isEmpty()); // nothing more is watched, so nothing more told
}

// Written out instead of using a QTest macro because this program also serves as its own child.
// The flag is checked before QTest::qExec(), which would try to read it as a test argument.
int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc >= 2 && qstrcmp(argv[1], testsupport::ChildFlag) == 0)
        return RunChild();
    PortWatchTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_portwatch.moc"
