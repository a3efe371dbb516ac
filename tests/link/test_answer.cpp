// SPDX-License-Identifier: GPL-3.0-or-later
// The answer of one run: trigger word, samples, missing bytes.
#include "link/AnswerAssembler.h"

#include <QTest>

// Feeds devlink::AnswerAssembler hand-made byte strings, with no port or event loop, and checks
// what it makes of them. An answer is 2002 bytes: a low and a high trigger byte, then the samples.
// Feed() returns how many bytes it took, and ReadAttemptRanOut() reports a read that brought
// nothing; together they decide when Complete() turns true. Samples, trigger position and missing
// count are read after that. The tests share no state, since each builds its own assembler.
class AnswerTest : public QObject {
    Q_OBJECT

private slots:
    void triggerWord_data();
    void triggerWord();
    void wholeAnswerInChunks();
    void surplusBytesAreLeft();
    void missingBytes_data();
    void missingBytes();
    void waitForFirstByteHasNoLimit();
};

// The position is low + 256 * high - 256. For CF 08 that is 207 + 2048 - 256 = 1999; two zero
// bytes give -256, and FF FF gives 65535 - 256 = 65279, so the word is read as unsigned.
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
    // Six chunks of 333 bytes make 1998, so the seventh brings just the last 4. The answer must
    // still be incomplete before that one.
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
    // Of 2100 bytes the last 98 are refused, and a full answer takes nothing more, so sample 1999
    // keeps its value.
    QCOMPARE(answer.Feed(QByteArray(2100, '\x01')), qsizetype(2002));
    QCOMPARE(answer.Feed(QByteArray(5, '\x02')), 0);
    QCOMPARE(answer.Samples()[1999], std::uint8_t{1});
}

void AnswerTest::missingBytes_data()
{
    QTest::addColumn<int>("arrived"); // bytes of the answer before the gap
    QTest::addColumn<int>("triggerPos");
    // A missing high byte counts as -1: 32 - 256 - 256 = -480.
    QTest::newRow("only L: H missing gives L - 512") << 1 << 0x20 - 512;
    QTest::newRow("trigger word, no samples") << 2 << 0x20 + 256 - 256;
    QTest::newRow("half the samples") << 1002 << 0x20;
    QTest::newRow("last sample missing") << 2001 << 0x20;
}

void AnswerTest::missingBytes()
{
    // One read attempt that runs out ends the answer: everything after it is missing at once,
    // and bytes that come later are not taken as later samples.
    QFETCH(int, arrived);
    QFETCH(int, triggerPos);
    QByteArray bytes(arrived, '\x07');
    bytes[0] = '\x20';
    if (arrived > 1)
        bytes[1] = '\x01';
    devlink::AnswerAssembler answer;
    QCOMPARE(answer.Feed(bytes), arrived);
    answer.ReadAttemptRanOut();
    QVERIFY(answer.Complete());
    QCOMPARE(answer.MissingBytes(), devlink::AnswerLength - arrived);
    QCOMPARE(answer.Feed(QByteArray(10, '\x09')), 0);
    // A further time-out after the end must not change the missing count.
    answer.ReadAttemptRanOut();
    QCOMPARE(answer.MissingBytes(), devlink::AnswerLength - arrived);
    QCOMPARE(answer.TriggerPos(), triggerPos);
    const capture::SampleArray samples = answer.Samples();
    // Sample i is byte i + 2 of the answer. With 1002 bytes arrived, samples 0 to 999 are 7 and
    // those from 1000 on are filled with 255.
    for (int i = 0; i < capture::SampleCount; ++i)
        QCOMPARE(samples[static_cast<std::size_t>(i)], i + 2 < arrived ? std::uint8_t{7} : std::uint8_t{255});
}

void AnswerTest::waitForFirstByteHasNoLimit()
{
    devlink::AnswerAssembler answer;
    // Before the first byte a time-out neither ends the answer nor counts bytes as missing,
    // however often it comes.
    for (int i = 0; i < 5000; ++i)
        answer.ReadAttemptRanOut();
    QVERIFY(answer.AwaitingFirstByte());
    QCOMPARE(answer.MissingBytes(), 0);
}

QTEST_APPLESS_MAIN(AnswerTest)
#include "test_answer.moc"
