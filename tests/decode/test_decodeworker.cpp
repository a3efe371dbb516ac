// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding off the caller's thread: a newer request wins over a slow older one, whose result is
// never delivered, and the caller's thread is never held up.
#include "decode/DecodeWorker.h"
#include "decode/DecoderCatalog.h"

#include <QSignalSpy>
#include <QTest>

#include <future>

namespace {

decode::DecoderStack Uart()
{
    return {{{QStringLiteral("uart"),
              {{QStringLiteral("rx"), 0}},
              {{QStringLiteral("baudrate"), 100000}, {QStringLiteral("format"), QStringLiteral("ascii")}}}}};
}

// Idle high, then one 8N1 frame of the byte at 10 samples a bit from sample 100.
capture::SampleArray OneByte(std::uint8_t byte)
{
    capture::SampleArray samples;
    samples.fill(1);
    for (int bit = 0; bit < 10; ++bit) {
        const bool high = bit == 9 || (bit > 0 && (byte >> (bit - 1)) & 1);
        for (int i = 0; i < 10; ++i)
            samples[std::size_t(100 + bit * 10 + i)] = high ? 1 : 0;
    }
    return samples;
}

QString Texts(const decode::DecodeResult& result)
{
    QString texts;
    for (const decode::Annotation& a : result.annotations)
        if (decode::FindDecoder(a.decoder)->annotationClasses.value(a.annotationClass) == QLatin1String("rx-data"))
            texts += a.texts.value(0);
    return texts;
}

} // namespace

class DecodeWorkerTest : public QObject {
    Q_OBJECT

private slots:
    void deliversTheResult();
    void newerRequestWinsOverASlowOne();
};

void DecodeWorkerTest::deliversTheResult()
{
    // Creating a worker starts no decoder process: the catalog comes from the process.
    QVERIFY(decode::InstalledDecoders().empty());
    decode::DecodeWorker worker;
    QVERIFY(decode::InstalledDecoders().empty());
    QSignalSpy delivered(&worker, &decode::DecodeWorker::ResultReady);
    const quint64 number = worker.Request({Uart()}, OneByte('Q'), 0);
    QVERIFY(delivered.wait(20000));
    QCOMPARE(delivered.count(), 1);
    QCOMPARE(delivered[0][0].toULongLong(), number);
    QCOMPARE(Texts(delivered[0][1].value<decode::DecodeResult>()), QStringLiteral("Q"));
}

void DecodeWorkerTest::newerRequestWinsOverASlowOne()
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> firstBegun;
    int runs = 0;
    decode::DecoderClient client; // the worker's thread only, and it outlives the worker
    // The first run waits until the test lets it go, as a slow decoder would; it still finishes whole.
    decode::DecodeWorker worker(nullptr, [&](const decode::DecodeConfig& config, const capture::SampleArray& samples,
                                             int rateIndex, const std::atomic<bool>*) {
        if (runs++ == 0) {
            firstBegun.set_value();
            released.wait();
        }
        return client.Run(config, samples, rateIndex, nullptr);
    });
    QSignalSpy delivered(&worker, &decode::DecodeWorker::ResultReady);

    worker.Request({Uart()}, OneByte('A'), 0);
    QVERIFY(firstBegun.get_future().wait_for(std::chrono::seconds(20)) == std::future_status::ready);
    const quint64 newer = worker.Request({Uart()}, OneByte('B'), 0);
    release.set_value();

    QVERIFY(delivered.wait(20000));
    QCOMPARE(delivered.count(), 1);
    QCOMPARE(delivered[0][0].toULongLong(), newer);
    QCOMPARE(Texts(delivered[0][1].value<decode::DecodeResult>()), QStringLiteral("B"));
    // The old run's result was queued before the newer run began, so it would have come first.
    QCOMPARE(runs, 2);
}

QTEST_GUILESS_MAIN(DecodeWorkerTest)
#include "test_decodeworker.moc"
