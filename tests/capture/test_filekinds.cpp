// SPDX-License-Identifier: GPL-3.0-or-later
// Only regular files are read, and storing replaces only a regular file it may write: FIFOs,
// terminals, devices and write-protected files are refused and left as they were.
#include "capture/FileStore.h"
#include "capture/SamplingFile.h"
#include "tests/capture/Unprivileged.h"
#include "tests/support/CaptureFiles.h"
#include "tests/support/Captures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

using testsupport::Entries;
using testsupport::Layout;
using testsupport::Outcome;
using testsupport::Pattern;
using testsupport::ReadFile;
using testsupport::WriteFile;

// A pseudo-terminal's slave side: a terminal anyone may open.
class Terminal {
public:
    Terminal() : master_(::posix_openpt(O_RDWR | O_NOCTTY))
    {
        if (master_ >= 0 && (::grantpt(master_) != 0 || ::unlockpt(master_) != 0)) {
            ::close(master_);
            master_ = -1;
        }
    }
    ~Terminal()
    {
        if (master_ >= 0)
            ::close(master_);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    bool IsOpen() const { return master_ >= 0; }
    // Lines enough for a whole sampling file, for a reader waiting on the other side.
    void Type() const
    {
        const QByteArray lines(capture::SamplingFileSize, '\n');
        if (::write(master_, lines.constData(), static_cast<std::size_t>(lines.size())) < 0)
            qWarning("could not type into the terminal");
    }
    QString SlavePath() const { return QFile::decodeName(::ptsname(master_)); }

private:
    int master_;
};

// The outcome of a read that must not block. A read stuck on the FIFO or the terminal is set free
// by release, so the test fails instead of hanging.
QString ReadWithin(const QString& path, const std::function<void()>& release)
{
    auto read = std::async(std::launch::async, [path] { return Outcome(capture::ReadSamplingFile(path)); });
    if (read.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
        return read.get();
    release();
    return QStringLiteral("blocked, then: ") + read.get();
}

// A writer's coming wakes an open of the FIFO even when it has left again; the read then ends.
void VisitFifo(const QString& fifo)
{
    const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
        ::close(writer);
}

} // namespace

class FileKindsTest : public QObject {
    Q_OBJECT

private slots:
    void readOnlyRegularFiles_data();
    void readOnlyRegularFiles();
    void storeRefusesWhatIsNotAPlainFile_data();
    void storeRefusesWhatIsNotAPlainFile();
};

void FileKindsTest::readOnlyRegularFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("outcome");
    const QString denied = QStringLiteral("Dateizugriff verweigert.");
    QTest::newRow("a FIFO without a writer") << "fifo" << denied;
    QTest::newRow("a device without end") << "/dev/zero" << denied;
    QTest::newRow("a terminal") << "terminal" << denied;
    QTest::newRow("a link to a FIFO") << "link to fifo" << denied;
    QTest::newRow("a link to a file") << "link to file" << QStringLiteral("ok 4 258");
}

void FileKindsTest::readOnlyRegularFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, outcome);
    const QTemporaryDir folder;
    const QString fifo = folder.filePath(QStringLiteral("fifo"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString file = folder.filePath(QStringLiteral("file.dat"));
    QVERIFY(WriteFile(file, Layout(4, 1, 2, Pattern(3))));
    const Terminal terminal;
    QVERIFY(terminal.IsOpen());

    QString path = kind;
    if (kind == u"fifo")
        path = fifo;
    else if (kind == u"terminal")
        path = terminal.SlavePath();
    else if (kind.startsWith(u"link to ")) {
        path = folder.filePath(QStringLiteral("link"));
        QVERIFY(QFile::link(kind.endsWith(u"fifo") ? fifo : file, path));
    }
    QCOMPARE(ReadWithin(path,
                        [&] {
                            VisitFifo(fifo);
                            terminal.Type();
                        }),
             outcome);
}

void FileKindsTest::storeRefusesWhatIsNotAPlainFile_data()
{
    // Run by this process itself: as root (CI) the permission bits would not stop the rename.
    QTest::addColumn<QString>("kind");
    QTest::newRow("write-protected file") << "read-only";
    QTest::newRow("file without any permission") << "no permission";
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("link to a FIFO") << "link to fifo";
    QTest::newRow("device node") << "device";
}

void FileKindsTest::storeRefusesWhatIsNotAPlainFile()
{
    QFETCH(QString, kind);
    const QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("target"));
    const QByteArray name = QFile::encodeName(target);
    if (kind == u"read-only" || kind == u"no permission") {
        QVERIFY(WriteFile(target, QByteArray(10, 'o')));
        QCOMPARE(::chmod(name.constData(), kind == u"read-only" ? 0444 : 0), 0);
    } else if (kind == u"device") {
        if (!testsupport::RunningAsRoot())
            QSKIP("making a device node needs root");
        QCOMPARE(::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)), 0); // a null device
    } else {
        const QString fifo = kind == u"fifo" ? target : folder.filePath(QStringLiteral("fifo"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
        if (fifo != target)
            QVERIFY(QFile::link(fifo, target));
    }
    struct stat before {};
    QCOMPARE(::lstat(name.constData(), &before), 0);
    const QStringList entries = Entries(folder.path());

    QCOMPARE(Outcome(capture::StoreFile(target, QByteArray(capture::SamplingFileSize, 'N'))),
             QStringLiteral("Dateizugriff verweigert."));
    struct stat after {};
    QCOMPARE(::lstat(name.constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(Entries(folder.path()), entries);
    if (S_ISREG(before.st_mode)) {
        QCOMPARE(::chmod(name.constData(), 0600), 0);
        QCOMPARE(ReadFile(target), QByteArray(10, 'o'));
    }
}

QTEST_GUILESS_MAIN(FileKindsTest)
#include "test_filekinds.moc"
