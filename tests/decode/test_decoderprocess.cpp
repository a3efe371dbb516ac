// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding in the decoder process: results as in this process, a runaway decoder ended at its
// bound, a process that dies reported in one line and replaced, and replacement after its runs.
#include "decode/DecoderCatalog.h"
#include "decode/DecoderClient.h"
#include "tests/decode/DemoStacks.h"

#include <QFile>
#include <QTest>

#include <csignal>
#include <future>

#include <unistd.h>

using namespace testdecode;

Q_DECLARE_METATYPE(decode::DecodeBounds)
Q_DECLARE_METATYPE(decode::Stop)

namespace {

constexpr int Rate1ms = 9;

// CAN at its default 1 Mbit/s over a capture at 1 ms with one falling edge: the decoder loops for ever.
decode::DecoderStack RunawayCan()
{
    return Single(QStringLiteral("can"), {{QStringLiteral("can_rx"), 0}});
}

capture::SampleArray OneFallingEdge()
{
    capture::SampleArray samples;
    samples.fill(1);
    std::fill(samples.begin() + 1000, samples.end(), std::uint8_t(0));
    return samples;
}

// Processor time the process has used, in clock ticks; -1 once it is gone.
long long CpuTicks(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // After the command's closing parenthesis: state is field 3, utime 14 and stime 15.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}

} // namespace

class DecoderProcessTest : public QObject {
    Q_OBJECT

private slots:
    void decodesAndBringsTheCatalog();
    void runawayDecoderEndsAtItsBound_data();
    void runawayDecoderEndsAtItsBound();
    void deathIsOneLineAndTheNextRunStartsAfresh();
    void replacedAfterItsRuns();
    void missingProgramIsReported();
};

void DecoderProcessTest::decodesAndBringsTheCatalog()
{
    decode::DecoderClient client;
    QVERIFY(!client.ProcessId()); // started on first use
    const auto failure = client.Start();
    QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
    QVERIFY(client.ProcessId() > 0);
    QVERIFY(client.ProcessId() != ::getpid());
    QVERIFY(decode::FindDecoder(QStringLiteral("spi")));

    const decode::DecodeResult result = client.Run({Uart(), Spi()}, Capture(sim::Pattern::Demo), Rate1us);
    QVERIFY(result.errors.empty());
    QCOMPARE(result.stop, decode::Stop::None);
    QCOMPARE(Joined(OfClass(result, QStringLiteral("rx-data")), u""), QStringLiteral("Guten Tag, Welt!"));
    QCOMPARE(OfClass(result, QStringLiteral("mosi-data")).size(), 8u);
    // The decoders never ran here: the library is not even loaded into this process.
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    QVERIFY(!maps.readAll().contains("libsigrokdecode"));
}

void DecoderProcessTest::runawayDecoderEndsAtItsBound_data()
{
    QTest::addColumn<decode::DecodeBounds>("bounds");
    QTest::addColumn<decode::Stop>("stop");
    // The bound counts from the request, past the process's start; the UART stack before the runaway
    // one needs a few milliseconds of it.
    QTest::newRow("time") << decode::DecodeBounds{400, 512LL << 20, 100'000'000} << decode::Stop::TimeBound;
    QTest::newRow("annotations") << decode::DecodeBounds{30'000, 512LL << 20, 5000} << decode::Stop::AnnotationBound;
    QTest::newRow("memory") << decode::DecodeBounds{30'000, 8LL << 20, 100'000'000} << decode::Stop::MemoryBound;
}

void DecoderProcessTest::runawayDecoderEndsAtItsBound()
{
    QFETCH(decode::DecodeBounds, bounds);
    QFETCH(decode::Stop, stop);
    decode::DecoderClient client(bounds);
    QVERIFY(!client.Start());
    const pid_t first = client.ProcessId();
    // A stack before the runaway one keeps what it found.
    const decode::DecodeResult ended = client.Run({Uart(), RunawayCan()}, OneFallingEdge(), Rate1ms);
    QCOMPARE(ended.stop, stop);
    QCOMPARE(ended.stopStack, 1);
    QVERIFY(!ended.cancelled);
    if (stop == decode::Stop::AnnotationBound)
        QCOMPARE(qint64(ended.annotations.size()), bounds.annotations);

    // The process that ran it is gone; the next run has a fresh one.
    const decode::DecodeResult next = client.Run({Uart()}, Capture(sim::Pattern::Demo), Rate1us);
    QCOMPARE(next.stop, decode::Stop::None);
    QCOMPARE(Joined(OfClass(next, QStringLiteral("rx-data")), u""), QStringLiteral("Guten Tag, Welt!"));
    QVERIFY(client.ProcessId() != first);
}

void DecoderProcessTest::deathIsOneLineAndTheNextRunStartsAfresh()
{
    decode::DecoderClient client;
    QVERIFY(!client.Start());
    const pid_t pid = client.ProcessId();
    const long long idle = CpuTicks(pid);
    auto running =
        std::async(std::launch::async, [&client] { return client.Run({RunawayCan()}, OneFallingEdge(), Rate1ms); });
    // Once it is busy decoding, it dies as a crashing interpreter would.
    QTRY_VERIFY_WITH_TIMEOUT(CpuTicks(pid) > idle + 10, 20000);
    QCOMPARE(::kill(pid, SIGKILL), 0);
    QVERIFY(running.wait_for(std::chrono::seconds(20)) == std::future_status::ready);
    const decode::DecodeResult died = running.get();
    QCOMPARE(died.stop, decode::Stop::ProcessDied);
    const decode::DecodeResult shown = decode::WithStopLine(died, {RunawayCan()}, client.Bounds());
    QCOMPARE(shown.errors.size(), 1u);
    QCOMPARE(shown.errors[0].text, QStringLiteral("Dekoder beendet sich unerwartet – neu gestartet"));

    const decode::DecodeResult next = client.Run({Spi()}, Capture(sim::Pattern::Demo), Rate1us);
    QCOMPARE(next.stop, decode::Stop::None);
    QCOMPARE(OfClass(next, QStringLiteral("mosi-data")).size(), 8u);
    QVERIFY(client.ProcessId() != pid);
}

void DecoderProcessTest::replacedAfterItsRuns()
{
    qputenv("QUELVARIN_DECODER_RUNS", "3");
    decode::DecoderClient client;
    std::vector<pid_t> processes;
    for (int run = 0; run < 7; ++run) {
        const decode::DecodeResult result = client.Run({Spi()}, Capture(sim::Pattern::Demo), Rate1us);
        QCOMPARE(result.stop, decode::Stop::None);
        QCOMPARE(OfClass(result, QStringLiteral("mosi-data")).size(), 8u);
        QVERIFY(client.ProcessId() > 0); // the next one starts as the old one retires
        if (processes.empty() || processes.back() != client.ProcessId())
            processes.push_back(client.ProcessId());
    }
    qunsetenv("QUELVARIN_DECODER_RUNS");
    QCOMPARE(processes.size(), 3u); // after runs 3 and 6
}

void DecoderProcessTest::missingProgramIsReported()
{
    const QByteArray program = qgetenv("QUELVARIN_DECODER");
    qputenv("QUELVARIN_DECODER", "/nonexistent/quelvarin-decoder");
    decode::DecoderClient client;
    const auto failure = client.Start();
    const decode::DecodeResult result = client.Run({Uart()}, Capture(sim::Pattern::Demo), Rate1us);
    qputenv("QUELVARIN_DECODER", program);
    QCOMPARE(failure, std::optional<QString>(QStringLiteral("/nonexistent/quelvarin-decoder fehlt")));
    QCOMPARE(result.errors.size(), 1u);
    QCOMPARE(result.errors[0].text, QStringLiteral("Dekoder nicht verfügbar: /nonexistent/quelvarin-decoder fehlt"));
}

QTEST_GUILESS_MAIN(DecoderProcessTest)
#include "test_decoderprocess.moc"
