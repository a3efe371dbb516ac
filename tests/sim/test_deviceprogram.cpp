// SPDX-License-Identifier: GPL-3.0-or-later
// The quelvarin-device program as a child process: its link comes and goes with it, it answers
// on the line it publishes, and it leaves a link that is not its own alone.
#include "SlaveLine.h"
#include "link/PortDevice.h"
#include "sim/Answer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

#include <memory>

namespace {

// The two bytes of a request, rate index first and mask second: Request(14, 0x10) gives 0E 10 in
// hex.
QByteArray Request(int rateIndex, int mask)
{
    QByteArray bytes;
    bytes.append(char(rateIndex)).append(char(mask));
    return bytes;
}

// waitForFinished() is false for a process that has ended already.
bool Ends(QProcess& process)
{
    return process.state() == QProcess::NotRunning || process.waitForFinished(30000);
}

} // namespace

// Each test starts the program through Start(), which collects its output in output_, and then
// talks to it over the published link with a SlaveLine. The process objects belong to started_, so
// cleanup() can end them even when a failed check has left the test early.
class DeviceProgramTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void linkLastsAsLongAsTheProgram_data();
    void linkLastsAsLongAsTheProgram();
    void pacesAtTheLineBaudRateByDefault();
    void faultOptionsReachTheDevice();
    void vanishingEndsTheProgram();
    void varyReachesTheDevice();
    void foreignLinkIsLeftAlone();
    void leftoverOfAKilledRunIsReplaced();
    void badOptionsEndWithAMessage_data();
    void badOptionsEndWithAMessage();

private:
    // Starts the program and waits until it has published its link.
    std::unique_ptr<QProcess> Start(const QStringList& arguments);
    QString Link(const QString& name = QStringLiteral("COM6")) const { return devlink::PortLinkFolder() + '/' + name; }

    QTemporaryDir config_;
    std::vector<std::unique_ptr<QProcess>> started_;
    // What the program has printed so far, stdout and stderr together. readAll() hands each byte
    // out once, so later output has to be appended here before it is searched.
    QByteArray output_;
};

void DeviceProgramTest::initTestCase()
{
    QVERIFY(config_.isValid());
    // Set before the first start, because the child processes inherit this environment.
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    QVERIFY(QFileInfo(QStringLiteral(QUELVARIN_DEVICE)).isExecutable());
}

// Clears away links and pid files of the test before, which a killed program had no chance to
// remove. Each test thus begins without a link folder.
void DeviceProgramTest::init()
{
    QDir(devlink::PortLinkFolder()).removeRecursively();
    output_.clear();
}

void DeviceProgramTest::cleanup()
{
    for (auto& process : started_) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
    started_.clear();
}

// Returns the process in every case: ready, ended early, never started, or still silent after 30
// seconds. It checks nothing itself, so callers look at output_, the link or the exit code. The
// tests of refused starts rely on getting an ended process back.
std::unique_ptr<QProcess> DeviceProgramTest::Start(const QStringList& arguments)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(QStringLiteral(QUELVARIN_DEVICE), arguments);
    if (!process->waitForStarted(30000))
        return process;
    // Generous: on a loaded machine a program may take seconds to come up.
    QElapsedTimer clock;
    clock.start();
    // Searches all the output so far, not just the latest piece, since the text may arrive split
    // over two reads. The check of the state ends the wait early for a program that refuses to
    // run.
    while (!output_.contains("Ctrl+C ends.") && process->state() == QProcess::Running && clock.elapsed() < 30000) {
        process->waitForReadyRead(100);
        output_ += process->readAll();
    }
    // Picks up what was printed between the last read and the end of the process.
    output_ += process->readAll();
    return process;
}

void DeviceProgramTest::linkLastsAsLongAsTheProgram_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("signal");
    QTest::newRow("default COM6, SIGTERM") << QStringList{"--fast"} << "COM6" << SIGTERM;
    // The name is given in small letters, but the link must be called COM17.
    QTest::newRow("COM17, Ctrl+C") << QStringList{"--fast", "--port", "com17"} << "COM17" << SIGINT;
    QTest::newRow("COM98, hang-up") << QStringList{"--fast", "--port", "COM98"} << "COM98" << SIGHUP;
}

void DeviceProgramTest::linkLastsAsLongAsTheProgram()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, name);
    QFETCH(int, signal);
    auto& program = started_.emplace_back(Start(arguments));
    QVERIFY2(output_.contains("Ctrl+C ends."), output_.constData());

    const QString target = QFileInfo(Link(name)).symLinkTarget();
    QVERIFY2(target.startsWith(QStringLiteral("/dev/pts/")), qPrintable(target));
    QVERIFY(output_.contains(target.toLocal8Bit()));
    const QByteArray portText =
        QStringLiteral("port text: %1:19200,N,8,1 or %2:19200,N,8,1\n").arg(name, target).toLocal8Bit();
    QVERIFY2(output_.contains(portText), output_.constData());
    QCOMPARE(QFile(Link(name) + ".pid").exists(), true);

    {
        SlaveLine line(Link(name));
        QVERIFY(line.IsOpen());
        QVERIFY(line.Write(Request(14, 0x10)));
        QCOMPARE(line.Read(2002), sim::MakeAnswer(14, 0x10).Bytes());
    }

    QCOMPARE(kill(pid_t(program->processId()), signal), 0);
    QVERIFY(Ends(*program));
    // A process that dies of the signal itself counts as CrashExit, so this shows that the program
    // caught the signal and ended in its own way.
    QCOMPARE(program->exitStatus(), QProcess::NormalExit);
    QCOMPARE(program->exitCode(), 0);
    QVERIFY(!QFileInfo(Link(name)).isSymLink());
    QVERIFY(!QFileInfo::exists(Link(name) + ".pid"));
    // The request came after Start() had stopped reading, so its log line is fetched only now,
    // when the program has ended and all its output is in. Mask 0x10 is printed in binary as
    // 00010000.
    output_ += program->readAll();
    QVERIFY2(output_.contains("request: rate 14 (Test), mask 00010000: trigger at sample 16"), output_.constData());
}

// The default text's 19200 baud would make this test take a second; a faster line shows the
// same rule sooner.
void DeviceProgramTest::pacesAtTheLineBaudRateByDefault()
{
    auto& program = started_.emplace_back(Start({}));
    // The speed set here on the slave side is the one the program has to pace by, as it was
    // started without any option.
    SlaveLine line(Link(), B115200);
    QVERIFY(line.IsOpen());
    QElapsedTimer clock;
    clock.start();
    QVERIFY(line.Write(Request(3, 0x80)));
    QCOMPARE(line.Read(2002), sim::MakeAnswer(3, 0x80).Bytes());
    // With a start and a stop bit each byte takes 10 bits: 2002 * 10 / 115200 is 0.174 s. The
    // limit of 165 ms leaves some slack, and the clock starts before the request so that no part
    // of the answer goes unmeasured.
    QVERIFY2(clock.elapsed() >= 165, qPrintable(QString::number(clock.elapsed()))); // 2002 bytes: 174 ms
    program->terminate();
    QVERIFY(Ends(*program));
}

void DeviceProgramTest::faultOptionsReachTheDevice()
{
    auto& program = started_.emplace_back(Start({"--fast", "--quiet", "--stop-after", "700", "--extra", "9"}));
    SlaveLine line(Link());
    QVERIFY(line.Write(Request(14, 0)));
    // The answer is cut after 700 bytes and 9 bytes of 0x55 follow, 709 in all.
    QCOMPARE(line.Read(709), sim::MakeAnswer(14, 0).Bytes().left(700) + QByteArray(9, '\x55'));
    // Shows that the rest of the 2002 bytes is not sent late.
    QCOMPARE(line.ReadFor(NothingMoreMs), QByteArray());
    program->terminate();
    QVERIFY(Ends(*program));
    // Start() has taken the output up to readiness, so this holds only what was printed from then
    // on, the time of the request included.
    QVERIFY2(!program->readAll().contains("request:"), "--quiet still prints requests");
}

void DeviceProgramTest::vanishingEndsTheProgram()
{
    auto& program = started_.emplace_back(Start({"--fast", "--vanish-after", "100"}));
    SlaveLine line(Link());
    QVERIFY(line.Write(Request(14, 0)));
    // Asks for more than the 100 bytes that may come, so that a device sending on past the limit
    // would be noticed. The read ends when the line goes down or after a second of quiet.
    QCOMPARE(line.Read(200, 1000), sim::MakeAnswer(14, 0).Bytes().left(100));
    QVERIFY(line.SeesHangUp(3000));
    // No signal is sent here: the program has to end by itself.
    QVERIFY(Ends(*program));
    QCOMPARE(program->exitCode(), 0);
    QVERIFY(!QFileInfo(Link()).isSymLink());
}

void DeviceProgramTest::varyReachesTheDevice()
{
    auto& program = started_.emplace_back(Start({"--fast", "--quiet", "--vary"}));
    SlaveLine line(Link());
    QVERIFY(line.Write(Request(14, 0)));
    // The first answer is the unvaried one. It must be read whole before the next request, or its
    // rest would be taken for the start of the second answer.
    QCOMPARE(line.Read(2002), sim::MakeAnswer(14, 0).Bytes());
    QVERIFY(line.Write(Request(14, 0)));
    const QByteArray second = line.Read(2002);
    QCOMPARE(second.size(), 2002);
    // The samples start at offset 2 of the answer. At i = 0, second[2] must equal
    // CounterSample(1), where an unmoved answer would have CounterSample(0).
    for (int i = 0; i < capture::SampleCount; ++i)
        QCOMPARE(std::uint8_t(second[2 + i]), sim::CounterSample(i + 1)); // moved by one sample
    program->terminate();
    QVERIFY(Ends(*program));
}

void DeviceProgramTest::foreignLinkIsLeftAlone()
{
    QVERIFY(QDir().mkpath(devlink::PortLinkFolder()));
    // The target need not exist, as a symbolic link can point at nothing. What matters is that the
    // link has no pid file beside it.
    QVERIFY(QFile::link(QStringLiteral("/dev/ttyUSB3"), Link()));
    auto& program = started_.emplace_back(Start({"--fast"}));
    QVERIFY(Ends(*program));
    QCOMPARE(program->exitCode(), 1);
    output_ += program->readAll();
    QVERIFY2(output_.contains("left alone"), output_.constData());
    QCOMPARE(QFileInfo(Link()).symLinkTarget(), QStringLiteral("/dev/ttyUSB3"));
    QVERIFY(!QFileInfo::exists(Link() + ".pid"));
}

void DeviceProgramTest::leftoverOfAKilledRunIsReplaced()
{
    auto& killed = started_.emplace_back(Start({"--fast"}));
    killed->kill(); // no chance to clean up
    QVERIFY(Ends(*killed));
    // Makes sure that the killed run really left its link, or the second start would have nothing
    // to replace.
    QVERIFY(QFileInfo(Link()).isSymLink());

    // Start() waits for its text in output_. Left there from the first run, that text would end
    // the second wait at once.
    output_.clear();
    // Adding to started_ may move its elements, so the reference killed must not be used from here
    // on.
    auto& program = started_.emplace_back(Start({"--fast"}));
    QVERIFY2(output_.contains("replaced the leftover link"), output_.constData());
    QVERIFY(QFileInfo(Link()).symLinkTarget().startsWith(QStringLiteral("/dev/pts/")));
    QCOMPARE(QFile(Link() + ".pid").open(QIODevice::ReadOnly), true);
    SlaveLine line(Link());
    QVERIFY(line.Write(Request(14, 0)));
    QCOMPARE(line.Read(2002), sim::MakeAnswer(14, 0).Bytes());
    program->terminate();
    QVERIFY(Ends(*program));
    QVERIFY(!QFileInfo(Link()).isSymLink());
}

void DeviceProgramTest::badOptionsEndWithAMessage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("port") << QStringList{"--port", "LPT1"} << QByteArray("not a port name");
    QTest::newRow("pattern") << QStringList{"--pattern", "noise"} << QByteArray("unknown pattern");
    QTest::newRow("count") << QStringList{"--stop-after", "-3"} << QByteArray("--stop-after");
    // 999999999999 does not fit an int, and the message has to name the limit rather than complain
    // of something that is no number.
    QTest::newRow("count past the largest")
        << QStringList{"--extra", "999999999999"} << QByteArray("--extra wants a whole number of at most 2147483647");
    QTest::newRow("count far below") << QStringList{"--extra", "-999999999999"}
                                     << QByteArray("--extra wants a whole number of at least 0");
    QTest::newRow("pacing") << QStringList{"--fast", "--baud", "9600"} << QByteArray("exclude");
}

void DeviceProgramTest::badOptionsEndWithAMessage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);
    auto& program = started_.emplace_back(Start(arguments));
    QVERIFY(Ends(*program));
    QVERIFY(program->exitCode() != 0);
    output_ += program->readAll();
    QVERIFY2(output_.contains(message), output_.constData());
    // QDir::System is needed to list links that point at devices or at nothing, and a link left
    // behind here would be one of these. A folder that was never made gives an empty list too.
    QCOMPARE(QDir(devlink::PortLinkFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
             QStringList());
}

QTEST_GUILESS_MAIN(DeviceProgramTest)
#include "test_deviceprogram.moc"
