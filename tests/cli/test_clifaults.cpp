// SPDX-License-Identifier: GPL-3.0-or-later
// quelvarin-cli against what another user may have put in its way: a link planted where it
// stores, pipes where the port list and the capture read id files.
#include "capture/FileStore.h"
#include "capture/SamplingFile.h"
#include "link/PortDevice.h"
#include "sim/Answer.h"
#include "sim/Device.h"
#include "tests/capture/Unprivileged.h"
#include "tests/support/CaptureFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

namespace {

// Long enough for a loaded machine; a hang shows as this running out.
constexpr int WaitMs = 20000;

// The defaults describe a run that did not finish: returned is false and exitCode -1. A test
// checks returned first, so that a hang is not reported as a wrong exit code.
struct Outcome {
    bool returned = false;
    int exitCode = -1;
    QString errors;
};

// The child inherits this process's environment, which is how the XDG_CONFIG_HOME set in init
// reaches it. Standard output is dropped here; a test that needs it starts its own QProcess.
Outcome Run(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(QUELVARIN_CLI), arguments);
    // When time runs out the child is killed and waited for again, so that it is gone before the
    // QProcess is destroyed. The caller then gets the default Outcome with returned false.
    if (!process.waitForFinished(WaitMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    // A crash counts as returned but keeps exitCode -1, so it cannot pass for the exit code 1 that
    // the refusals are expected to give.
    return {true, process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

class CliFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void convertRefusesAPlantedLink_data();
    void convertRefusesAPlantedLink();
    void portsIgnoresAPipeForAnIdFile();
    void captureTimesOutWithAPipeForAnIdFile();
    void captureOpensNothingForANameRunningOn();

private:
    QString Path(const QString& name) const { return files_->filePath(name); }
    QString MakePipe(const QString& path);

    std::unique_ptr<QTemporaryDir> config_;
    std::unique_ptr<QTemporaryDir> files_;
};

// Qt Test calls this before each test function and each data row. Assigning the new folders
// deletes the former ones, so no link or pipe is left over for the next run. The variable is set
// before PortLinkFolder is asked and before a child starts.
void CliFaultsTest::init()
{
    config_ = std::make_unique<QTemporaryDir>();
    files_ = std::make_unique<QTemporaryDir>();
    QVERIFY(config_->isValid() && files_->isValid());
    qputenv("XDG_CONFIG_HOME", config_->path().toLocal8Bit());
    QVERIFY(QDir().mkpath(devlink::PortLinkFolder()));
}

// Gives the path back, or an empty string when mkfifo fails. Opening a pipe for reading normally
// blocks until someone opens it for writing, and no test here does, so a program that simply opens
// it hangs until WaitMs runs out.
QString CliFaultsTest::MakePipe(const QString& path)
{
    if (::mkfifo(QFile::encodeName(path).constData(), 0666) != 0)
        return {};
    return path;
}

void CliFaultsTest::convertRefusesAPlantedLink_data()
{
    // A dangling link leads to a name that does not exist yet, so following it would create a
    // file; the other rows lead to an existing file, which following would overwrite.
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("dangling");
    QTest::newRow("sampling file") << "capture.dat" << false;
    QTest::newRow("vcd, dangling") << "capture.vcd" << true;
    QTest::newRow("session") << "capture.sr" << false;
    QTest::newRow("csv") << "capture.csv" << false;
}

// "nobody" plants the output name in a shared folder with the sticky bit; root converts to it.
void CliFaultsTest::convertRefusesAPlantedLink()
{
    QFETCH(QString, output);
    QFETCH(bool, dangling);
    if (!testsupport::RunningAsRoot())
        QSKIP("another user's link needs the tests to run as root");
    testsupport::MakeReachable(files_->path());
    const QString shared = Path(QStringLiteral("shared"));
    const QString closed = Path(QStringLiteral("closed"));
    QVERIFY(QDir().mkpath(shared) && QDir().mkpath(closed));
    // The modes are set with chmod because the umask also shapes what mkpath creates. 01777 lets
    // everyone add names to the shared folder, while 0700 keeps all but its owner and root out of
    // the closed one.
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    QCOMPARE(::chmod(QFile::encodeName(closed).constData(), 0700), 0);
    const QByteArray secret = "root only\n";
    const QString config = closed + QStringLiteral("/config");
    QVERIFY(testsupport::WriteFile(config, secret));
    const QString target = dangling ? closed + QStringLiteral("/new") : config;
    const QString link = shared + u'/' + output;
    QVERIFY(testsupport::PlantLinkAsOther(target, link));

    const QString input = Path(QStringLiteral("in.dat"));
    const sim::Answer sent = sim::MakeAnswer(13, 0);
    QVERIFY(!capture::StoreFile(input, capture::ToByteArray(capture::EncodeSamplingFile(13, 300, sent.Samples))));
    const Outcome outcome = Run({QStringLiteral("convert"), input, link});
    QVERIFY(outcome.returned);
    QCOMPARE(outcome.exitCode, 1);
    QCOMPARE(outcome.errors, QStringLiteral("quelvarin-cli: cannot write '%1': access denied\n").arg(link));
    // Three checks for three ways to go wrong: the file behind the link is overwritten, a new file
    // appears through the dangling link, or the link itself is replaced.
    QCOMPARE(testsupport::ReadFile(config), secret);
    QCOMPARE(testsupport::Entries(closed), QStringList{QStringLiteral("config")});
    QCOMPARE(QFileInfo(link).symLinkTarget(), target);
}

void CliFaultsTest::portsIgnoresAPipeForAnIdFile()
{
    const QString link = devlink::PortLinkFolder() + QStringLiteral("/COM5");
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), link));
    // One pipe belongs to a link that exists, the other, COM8.pid, stands without a link, so the
    // listing meets both cases.
    QVERIFY(!MakePipe(link + QStringLiteral(".pid")).isEmpty());
    QVERIFY(!MakePipe(devlink::PortLinkFolder() + QStringLiteral("/COM8.pid")).isEmpty());

    QProcess process;
    process.start(QStringLiteral(QUELVARIN_CLI), {QStringLiteral("ports")});
    QVERIFY(process.waitForFinished(WaitMs));
    QCOMPARE(process.exitCode(), 0);
    // A pipe is no id file: the link is the user's own and listed.
    const QString listed = QString::fromUtf8(process.readAllStandardOutput());
    QVERIFY2(listed.contains(QStringLiteral("COM5:19200,N,8,1 — link to /dev/null")), qPrintable(listed));
}

void CliFaultsTest::captureTimesOutWithAPipeForAnIdFile()
{
    // The device gives no answer, so the one second of --timeout has to end the capture, well
    // within WaitMs.
    sim::DeviceOptions silent;
    silent.Silent = true;
    sim::Device device(silent);
    QVERIFY(device.IsOpen());
    const QString link = devlink::PortLinkFolder() + QStringLiteral("/COM5");
    QVERIFY(QFile::link(device.SlavePath(), link));
    QVERIFY(!MakePipe(link + QStringLiteral(".pid")).isEmpty());

    const Outcome outcome =
        Run({QStringLiteral("capture"), QStringLiteral("--port"), QStringLiteral("COM5"), QStringLiteral("--timeout"),
             QStringLiteral("1"), QStringLiteral("-o"), Path(QStringLiteral("never.dat"))});
    QVERIFY(outcome.returned);
    QCOMPARE(outcome.exitCode, 1);
    // The exact message shows that the port was opened and waited on: a failure to open it would
    // read differently, and a block on the pipe would leave returned false.
    QCOMPARE(outcome.errors, QStringLiteral("quelvarin-cli: no complete answer within 1 s; nothing written\n"));
}

void CliFaultsTest::captureOpensNothingForANameRunningOn()
{
    // Cut at five characters, "COM109:9600" would capture from COM10 with the settings dropped.
    sim::Device device(sim::DeviceOptions{});
    // COM10 leads to a working device, so a name cut short would find a port to capture from and
    // could leave a file behind.
    QVERIFY(device.IsOpen());
    QVERIFY(QFile::link(device.SlavePath(), devlink::PortLinkFolder() + QStringLiteral("/COM10")));
    const QString output = Path(QStringLiteral("wrong.dat"));
    const Outcome outcome = Run({QStringLiteral("capture"), QStringLiteral("--port"), QStringLiteral("COM109:9600"),
                                 QStringLiteral("--timeout"), QStringLiteral("2"), QStringLiteral("-o"), output});
    QVERIFY(outcome.returned);
    QCOMPARE(outcome.exitCode, 1);
    QCOMPARE(outcome.errors, QStringLiteral("quelvarin-cli: cannot open port 'COM109:9600': 'COM109' is not a port "
                                            "name: COM1..COM99 must be followed by ':' or the end\n"));
    QVERIFY(!QFile::exists(output));
}

QTEST_GUILESS_MAIN(CliFaultsTest)
#include "test_clifaults.moc"
