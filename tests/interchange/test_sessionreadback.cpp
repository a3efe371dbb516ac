// SPDX-License-Identifier: GPL-3.0-or-later
// sigrok-cli reads our sessions: the samples come back byte for byte, a decoder finds the
// simulated device's UART text, and its CSV has the levels of ours. Skipped, not passed, where a
// tool is missing.
#include "interchange/CsvExport.h"
#include "interchange/SigrokSession.h"
#include "sim/Answer.h"
#include "sim/Patterns.h"
#include "tests/interchange/ToolRun.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cctype>

using testsupport::RunTool;

namespace {

// The level columns of each data line; comment lines and the header (no digit first) are left out.
QByteArrayList LevelRows(const QByteArray& csv, int skipColumns)
{
    QByteArrayList rows;
    for (const QByteArray& line : csv.split('\n')) {
        // The check for an empty line must come first, because the digit test reads the first
        // character.
        if (line.isEmpty() || line.startsWith(';') || !std::isdigit(static_cast<unsigned char>(line[0])))
            continue;
        // Our rows start with a time that has to go before comparing, so they skip 1 column; the
        // rows from sigrok-cli start with the levels and skip 0.
        rows << line.split(',').mid(skipColumns).join(',');
    }
    return rows;
}

} // namespace

// Each test writes a session with our writer, runs sigrok-cli on it through RunTool and compares
// what comes out with the samples that went in. The two paths found in initTestCase decide whether
// a test runs or is skipped.
class SessionReadBackTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void samplesComeBack_data();
    void samplesComeBack();
    void demoUartDecodes();
    void csvLevelsAgree_data();
    void csvLevelsAgree();

private:
    QString Write(const QString& name, const QByteArray& content);

    QString reader_;
    QString unzip_;
    QTemporaryDir dir_;
};

void SessionReadBackTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    // The path stays empty when the program is not found, and the tests take that as the sign to
    // skip.
    reader_ = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    unzip_ = QStandardPaths::findExecutable(QStringLiteral("unzip"));
}

// The file closes on return, so a tool started afterwards sees the whole content. An empty path
// means that it could not be written.
QString SessionReadBackTest::Write(const QString& name, const QByteArray& content)
{
    const QString path = dir_.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return {};
    return path;
}

void SessionReadBackTest::samplesComeBack_data()
{
    QTest::addColumn<int>("rateIndex");
    QTest::addColumn<int>("hertz");
    QTest::addColumn<int>("repeat");
    QTest::newRow("1 us") << 0 << 1000000 << 1;
    QTest::newRow("20 us") << 4 << 50000 << 1;
    // One sample every 16 ms is 62.5 Hz, not a whole number, so the session holds each sample
    // twice at 125 Hz.
    QTest::newRow("16 ms, each sample twice at 125 Hz") << 13 << 125 << 2;
}

void SessionReadBackTest::samplesComeBack()
{
    if (reader_.isEmpty() || unzip_.isEmpty())
        QSKIP("sigrok-cli or unzip is not installed");
    QFETCH(int, rateIndex);
    QFETCH(int, hertz);
    QFETCH(int, repeat);
    const capture::SampleArray samples = testsupport::EdgesOnEveryChannel();
    // A channel that never changes would hide a lost or swapped bit, so the fixture is checked
    // before it is relied on.
    QVERIFY2(testsupport::EveryChannelChanges(samples), "the fixture has an edge on every channel");
    QByteArray expected;
    for (const std::uint8_t sample : samples)
        expected.append(repeat, static_cast<char>(sample));

    const QString ours =
        Write(QStringLiteral("ours%1.sr").arg(rateIndex), interchange::WriteSigrokSession(samples, 0, rateIndex));
    QVERIFY(!ours.isEmpty());
    const std::optional<QByteArray> shown = RunTool(reader_, {QStringLiteral("-i"), ours, QStringLiteral("--show")});
    QVERIFY(shown);
    // The line end is part of the search, otherwise 50000 would also be found in 500000.
    QVERIFY2(shown->contains("Samplerate: " + QByteArray::number(hertz) + '\n'), shown->constData());
    for (int channel = 0; channel < 8; ++channel)
        QVERIFY2(shown->contains("- CH" + QByteArray::number(channel) + ": logic"), shown->constData());

    // Here sigrok-cli loads our session and saves it again, so the bytes compared below have
    // passed through its own reader and writer.
    const QString back = dir_.filePath(QStringLiteral("back%1.sr").arg(rateIndex));
    QVERIFY(RunTool(reader_, {QStringLiteral("-i"), ours, QStringLiteral("-o"), back}));
    // With -p unzip writes just the entry's content to standard output, so the result is the raw
    // samples.
    const std::optional<QByteArray> logic = RunTool(unzip_, {QStringLiteral("-p"), back, QStringLiteral("logic-1-1")});
    QVERIFY(logic);
    // The size goes first, so a lost or doubled sample shows up as a plain number.
    QCOMPARE(logic->size(), expected.size());
    QCOMPARE(*logic, expected);
}

void SessionReadBackTest::demoUartDecodes()
{
    if (reader_.isEmpty())
        QSKIP("sigrok-cli is not installed");
    const sim::Answer answer = sim::MakeAnswer(0, 0); // "1 µs", no trigger condition
    const QString ours = Write(QStringLiteral("demo.sr"), interchange::WriteSigrokSession(answer.Samples, 0, 0));
    QVERIFY(!ours.isEmpty());

    // Rate index 0 is 1 MHz, so at 100000 baud each bit is 10 samples long. The filter limits the
    // output to the received bytes, one per line, as UartText expects.
    const std::optional<QByteArray> decoded = RunTool(reader_, {QStringLiteral("-i"), ours, QStringLiteral("-P"),
                                                                QStringLiteral("uart:rx=CH0:baudrate=100000"),
                                                                QStringLiteral("-A"), QStringLiteral("uart=rx-data")});
    QVERIFY(decoded);
    QCOMPARE(testsupport::UartText(*decoded),
             QByteArray(sim::UartSentence.data(), static_cast<qsizetype>(sim::UartSentence.size())));
}

void SessionReadBackTest::csvLevelsAgree_data()
{
    // The same rates and repeats apply here; the hertz column is filled too but not fetched.
    samplesComeBack_data();
}

void SessionReadBackTest::csvLevelsAgree()
{
    if (reader_.isEmpty())
        QSKIP("sigrok-cli is not installed");
    QFETCH(int, rateIndex);
    QFETCH(int, repeat);
    const capture::SampleArray samples = testsupport::EdgesOnEveryChannel();
    const QString ours =
        Write(QStringLiteral("levels%1.sr").arg(rateIndex), interchange::WriteSigrokSession(samples, 0, rateIndex));
    QVERIFY(!ours.isEmpty());
    const std::optional<QByteArray> theirs =
        RunTool(reader_, {QStringLiteral("-i"), ours, QStringLiteral("-O"), QStringLiteral("csv:label=channel")});
    QVERIFY(theirs);
    QVERIFY2(theirs->contains("CH0,CH1,CH2,CH3,CH4,CH5,CH6,CH7\n"), theirs->left(400).constData());

    const QByteArrayList theirRows = LevelRows(*theirs, 0);
    // The trigger of 300 appears only in a comment line, which LevelRows leaves out, so its value
    // does not affect the comparison.
    const QByteArrayList ourRows = LevelRows(interchange::WriteCsv(samples, 300, rateIndex), 1);
    QCOMPARE(ourRows.size(), 2000);
    // Both sizes are settled before the loop, which keeps its indexes in range.
    QCOMPARE(theirRows.size(), 2000 * repeat);
    // With a repeat of 2, our row 5 must equal their rows 10 and 11.
    for (int i = 0; i < ourRows.size(); ++i)
        for (int copy = 0; copy < repeat; ++copy)
            QVERIFY2(theirRows[i * repeat + copy] == ourRows[i],
                     qPrintable(
                         QStringLiteral("sample %1: ours %2, theirs %3")
                             .arg(i)
                             .arg(QString::fromLatin1(ourRows[i]), QString::fromLatin1(theirRows[i * repeat + copy]))));
}

// Creates a core application without a GUI, so the tests need no display.
QTEST_GUILESS_MAIN(SessionReadBackTest)
#include "test_sessionreadback.moc"
