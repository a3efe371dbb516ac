// SPDX-License-Identifier: GPL-3.0-or-later
// quelvarin-cli capture beyond one run: a series over one open link against a device whose answers
// vary, a failure in the middle, the output checked before anything is sent, standard output,
// SIGTERM, and SIGHUP left to end it.
#include "capture/SamplingFile.h"
#include "interchange/VcdExport.h"
#include "sim/Answer.h"
#include "sim/Patterns.h"
#include "tests/cli/CliBench.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <csignal>
#include <unistd.h>

// Checks the capture command in longer and less regular runs: series, early refusal, output to a
// pipe, and signals. A CliBench built anew for each test supplies the device, the folder and the
// child process. Besides exit codes and files, the tests look at the bytes the device received: a
// request takes two, so their number tells how many captures were really asked for. Tests that
// need a silent or varying device publish it again before they start the program.
class CliSeriesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void seriesOfVaryingCaptures();
    void failureEndsTheSeriesAndKeepsWhatWasWritten();
    void outputIsCheckedBeforeAnythingIsSent_data();
    void outputIsCheckedBeforeAnythingIsSent();
    void standardOutput();
    void terminateEndsWith143();
    void hangUpIsNotHandled();

private:
    std::unique_ptr<testcli::CliBench> bench_;
};

namespace {

// Puts the options that follow the common part of the command line: the capture command and the
// port the bench publishes.
QStringList Capture(const QStringList& more)
{
    return QStringList{QStringLiteral("capture"), QStringLiteral("--port"), QStringLiteral("COM6")} + more;
}

} // namespace

void CliSeriesTest::init()
{
    bench_ = std::make_unique<testcli::CliBench>();
    // The assignment above has destroyed the previous test's bench by now, so nothing of it
    // remains when the new device is published.
    QVERIFY(bench_->Publish({}));
}

// Ten captures in one run must give ten numbered files and ten different answers, so that a file
// written twice or out of order would be noticed.
void CliSeriesTest::seriesOfVaryingCaptures()
{
    sim::DeviceOptions varying;
    varying.Vary = true;
    QVERIFY(bench_->Publish(varying));
    const testcli::Outcome outcome =
        bench_->Run(Capture({QStringLiteral("--repeat"), QStringLiteral("10"), QStringLiteral("-o"),
                             bench_->Path(QStringLiteral("cap-%03d.dat"))}));
    QCOMPARE(outcome.exitCode, 0);
    QCOMPARE(outcome.errors, QString());
    // Each request is rate index 0 followed by mask 0, hence 10 x 2 zero bytes and no others.
    QCOMPARE(bench_->Device().Received(), QByteArray(20, '\0')); // ten requests, 1 µs, mask 0
    for (int k = 1; k <= 10; ++k) {
        // The number is padded to three digits as %03d does: 7 gives cap-007.dat and 10 gives
        // cap-010.dat.
        const capture::SamplingFileRead read =
            capture::ReadSamplingFile(bench_->Path(QStringLiteral("cap-%1.dat").arg(k, 3, 10, QLatin1Char('0'))));
        QVERIFY(!read.error);
        QCOMPARE(read.record.triggerPos, std::uint16_t(0));
        // Answer k - 1 reads the demo mix from sample k - 1; the tenth has its glitch on CH 2.
        for (int i = 0; i < capture::SampleCount; ++i) {
            // Only sample 1000 of the tenth capture differs: 0x04 is bit 2, and the exclusive or
            // below flips just that channel.
            const std::uint8_t glitch = k == 10 && i == 1000 ? 0x04 : 0x00;
            QCOMPARE(read.record.samples[std::size_t(i)], std::uint8_t(sim::DemoSample(i + k - 1) ^ glitch));
        }
    }
    // The series must stop at the requested count; an eleventh file would mean one capture too
    // many.
    QVERIFY(!QFile::exists(bench_->Path(QStringLiteral("cap-011.dat"))));
}

// When a capture in the middle fails, the files before it stay, its own is not written, and the
// rest of the series is dropped.
void CliSeriesTest::failureEndsTheSeriesAndKeepsWhatWasWritten()
{
    sim::Device& device = bench_->Device();
    // Heard while the second request is taken, so the third answer stops after 100 bytes.
    int requests = 0;
    // The handler holds references to local variables, so it may only be called while this test
    // runs. Run() returns after the child has ended, when no further request is due.
    device.OnRequest([&device, &requests](const sim::RequestSeen&) {
        if (++requests == 2) {
            sim::DeviceOptions cut;
            cut.StopAfter = 100;
            device.SetOptions(cut);
        }
    });
    const testcli::Outcome outcome =
        bench_->Run(Capture({QStringLiteral("--repeat"), QStringLiteral("5"), QStringLiteral("-o"),
                             bench_->Path(QStringLiteral("c%d.vcd"))}));
    QCOMPARE(outcome.exitCode, 1);
    // Of 2 + 2000 bytes 100 arrived, so 2002 - 100 = 1902 are missing; the message also tells
    // where in the series it stopped.
    QCOMPARE(outcome.errors, QStringLiteral("quelvarin-cli: incomplete answer: 1902 of 2002 bytes missing; capture 3 "
                                            "of 5 not written\n"));
    QVERIFY(QFile::exists(bench_->Path(QStringLiteral("c1.vcd"))));
    QVERIFY(QFile::exists(bench_->Path(QStringLiteral("c2.vcd"))));
    for (const char* absent : {"c3.vcd", "c4.vcd", "c5.vcd"})
        QVERIFY2(!QFile::exists(bench_->Path(QLatin1String(absent))), absent);
    // Three requests of two bytes: the third was sent and failed, the fourth and fifth were never
    // sent.
    QCOMPARE(bench_->Device().Received().size(), 6);
}

// Each row names an output that cannot be written and a part of the expected message. The files
// and folders behind the names are made in the test itself.
void CliSeriesTest::outputIsCheckedBeforeAnythingIsSent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("says");
    QTest::newRow("no such folder") << QStringLiteral("none/x.dat") << QStringLiteral("no folder");
    QTest::newRow("a folder") << QStringLiteral("folder.dat") << QStringLiteral("access denied");
    QTest::newRow("no write permission") << QStringLiteral("locked.dat") << QStringLiteral("access denied");
    QTest::newRow("a link to nothing") << QStringLiteral("dangling.dat") << QStringLiteral("access denied");
    QTest::newRow("second of a series") << QStringLiteral("sub/%d") << QStringLiteral("access denied");
}

void CliSeriesTest::outputIsCheckedBeforeAnythingIsSent()
{
    QFETCH(QString, name);
    QFETCH(QString, says);
    // Creates sub as well, so sub/1 can be written while sub/2 is taken by a folder.
    QVERIFY(QDir(bench_->Path({})).mkpath(QStringLiteral("sub/2")));
    QVERIFY(QDir(bench_->Path({})).mkpath(QStringLiteral("folder.dat")));
    QFile locked(bench_->Path(QStringLiteral("locked.dat")));
    // Opening for writing creates the file; only then can its permissions be reduced to reading.
    QVERIFY(locked.open(QIODevice::WriteOnly));
    locked.close();
    QVERIFY(locked.setPermissions(QFileDevice::ReadOwner));
    // The first name is the target and is never created, so dangling.dat is a link that leads
    // nowhere.
    QVERIFY(QFile::link(bench_->Path(QStringLiteral("absent")), bench_->Path(QStringLiteral("dangling.dat"))));

    // "sub/%d": the first capture goes to sub/1, the second would replace the folder sub/2.
    const bool series = name.contains(u'%');
    QStringList more{QStringLiteral("-o"), bench_->Path(name)};
    if (series)
        more << QStringLiteral("--type") << QStringLiteral("dat") << QStringLiteral("--repeat") << QStringLiteral("2");
    const testcli::Outcome outcome = bench_->Run(Capture(more));
    QCOMPARE(outcome.exitCode, 1);
    QVERIFY2(outcome.errors.contains(says), qPrintable(outcome.errors));
    QCOMPARE(outcome.errors.count(u'\n'), 1);
    // A single capture is refused before its request. In the series the first request of two bytes
    // goes out, and the second is stopped by the check on sub/2.
    QCOMPARE(bench_->Device().Received().size(), series ? 2 : 0);
    QCOMPARE(QFileInfo(bench_->Path(QStringLiteral("sub/2"))).isDir(), true);
}

// A dash as the output name sends the capture to standard output. Without --type it is a sampling
// file, as there is no ending to go by.
void CliSeriesTest::standardOutput()
{
    const sim::Answer sent = sim::MakeAnswer(0, 0);
    const testcli::Outcome raw = bench_->Run(Capture({QStringLiteral("-o"), QStringLiteral("-")}));
    QCOMPARE(raw.exitCode, 0);
    QCOMPARE(raw.output, capture::ToByteArray(capture::EncodeSamplingFile(0, sent.TriggerWord - 256, sent.Samples)));

    const testcli::Outcome vcd = bench_->Run(
        Capture({QStringLiteral("-o"), QStringLiteral("-"), QStringLiteral("--type"), QStringLiteral("vcd")}));
    QCOMPARE(vcd.exitCode, 0);
    const QByteArray expected = interchange::WriteVcd(sent.Samples, sent.TriggerWord - 256, 0, {});
    // All but the date, which differs from run to run.
    QCOMPARE(vcd.output.mid(vcd.output.indexOf("$timescale")), expected.mid(expected.indexOf("$timescale")));
}

// SIGTERM gets the same orderly end and message as an interrupt; only the code differs: 128 + 15 =
// 143.
void CliSeriesTest::terminateEndsWith143()
{
    sim::DeviceOptions silent;
    silent.Silent = true;
    QVERIFY(bench_->Publish(silent));
    const QString output = bench_->Path(QStringLiteral("never.dat"));
    const auto process = bench_->Start(Capture({QStringLiteral("-o"), output}));
    // The two request bytes show that the program is past its start and waiting for the answer. A
    // signal sent earlier could hit it before its handler is in place.
    QVERIFY(bench_->Device().WaitForReceived(2, 10000));
    ::kill(static_cast<pid_t>(process->processId()), SIGTERM);
    const testcli::Outcome outcome = testcli::CliBench::Finish(*process);
    QCOMPARE(outcome.exitCode, 143);
    QCOMPARE(outcome.errors, QStringLiteral("quelvarin-cli: interrupted; nothing written\n"));
    QVERIFY(!QFile::exists(output));
}

// Only the window ends in order on SIGHUP; the command line's default stays, as a shell expects.
void CliSeriesTest::hangUpIsNotHandled()
{
    sim::DeviceOptions silent;
    silent.Silent = true;
    QVERIFY(bench_->Publish(silent));
    const auto process = bench_->Start(Capture({QStringLiteral("-o"), bench_->Path(QStringLiteral("never.dat"))}));
    QVERIFY(bench_->Device().WaitForReceived(2, 10000));
    ::kill(static_cast<pid_t>(process->processId()), SIGHUP);
    QVERIFY(process->waitForFinished(30000));
    // QProcess reports a child ended by an unhandled signal as CrashExit. A program that caught
    // SIGHUP and exited by itself would give NormalExit.
    QCOMPARE(process->exitStatus(), QProcess::CrashExit);
}

QTEST_GUILESS_MAIN(CliSeriesTest)
#include "test_cliseries.moc"
