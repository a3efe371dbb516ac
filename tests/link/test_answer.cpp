// The answer of one run: trigger word, samples, missing bytes.
#include "link/AnswerAssembler.h"

#include <QTest>

class AnswerTest : public QObject {
    Q_OBJECT

private slots:
    void triggerWord_data();
    void triggerWord();
    void wholeAnswerInChunks();
    void surplusBytesAreLeft();
    void missingBytes();
    void waitForFirstByteHasNoLimit();
};

void AnswerTest::triggerWord_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<int>("triggerPos");
    QTest::newRow("16") << QByteArray("\x10\x01", 2) << 16;
    QTest::newRow("no trigger") << QByteArray("\x00\x00", 2) << -256;
    QTest::newRow("1999") << QByteArray("\xCF\x08", 2) << 1999;
    QTest::newRow("largest") << QByteArray("\xFF\xFF", 2) << 65279;
}

void AnswerTest::triggerWord()
{
    QFETCH(QByteArray, word);
    QFETCH(int, triggerPos);
    devlink::AnswerAssembler answer;
    QCOMPARE(answer.Feed(word + QByteArray(capture::SampleCount, '\x07')), qsizetype(2002));
    QVERIFY(answer.Complete());
    QCOMPARE(answer.TriggerPos(), triggerPos);
    QCOMPARE(answer.MissingBytes(), 0);
}

void AnswerTest::wholeAnswerInChunks()
{
    QByteArray wire("\x10\x01", 2);
    for (int i = 0; i < capture::SampleCount; ++i)
        wire.append(static_cast<char>((i * 7) & 0xFF));
    devlink::AnswerAssembler answer;
    for (qsizetype at = 0; at < wire.size(); at += 333) {
        QVERIFY(!answer.Complete());
        answer.Feed(wire.mid(at, 333));
    }
    QVERIFY(answer.Complete());
    const capture::SampleArray samples = answer.Samples();
    for (int i = 0; i < capture::SampleCount; ++i)
        QCOMPARE(samples[static_cast<std::size_t>(i)], static_cast<std::uint8_t>((i * 7) & 0xFF));
}

void AnswerTest::surplusBytesAreLeft()
{
    devlink::AnswerAssembler answer;
    QCOMPARE(answer.Feed(QByteArray(2100, '\x01')), qsizetype(2002));
    QCOMPARE(answer.Feed(QByteArray(5, '\x02')), 0);
    QCOMPARE(answer.Samples()[1999], std::uint8_t{1});
}

void AnswerTest::missingBytes()
{
    // H missing: L - 512. Then half the samples arrive, the rest run out one by one.
    devlink::AnswerAssembler answer;
    answer.Feed(QByteArray("\x20", 1));
    answer.MissByte();
    answer.Feed(QByteArray(1000, '\x00'));
    for (int i = 0; i < 999; ++i)
        answer.MissByte();
    QVERIFY(!answer.Complete());
    answer.MissByte();
    QVERIFY(answer.Complete());
    answer.MissByte(); // past the end: nothing changes
    QCOMPARE(answer.TriggerPos(), 0x20 - 512);
    QCOMPARE(answer.MissingBytes(), 1001);
    const capture::SampleArray samples = answer.Samples();
    QCOMPARE(samples[999], std::uint8_t{0});
    QCOMPARE(samples[1000], std::uint8_t{255});
    QCOMPARE(samples[1999], std::uint8_t{255});
}

void AnswerTest::waitForFirstByteHasNoLimit()
{
    devlink::AnswerAssembler answer;
    for (int i = 0; i < 5000; ++i)
        answer.MissByte();
    QVERIFY(answer.AwaitingFirstByte());
    QCOMPARE(answer.MissingBytes(), 0);
}

QTEST_APPLESS_MAIN(AnswerTest)
#include "test_answer.moc"
