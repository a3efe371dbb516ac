// SPDX-License-Identifier: GPL-3.0-or-later
// An independent reader decodes our VCD exports: the samples come back byte for byte, and the
// simulated device's UART text is found on CH0. Skipped, not passed, where the reader is missing.
#include "interchange/VcdExport.h"
#include "sim/Answer.h"
#include "sim/Patterns.h"
#include "tests/interchange/ToolRun.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using testsupport::EdgesOnEveryChannel;
using testsupport::RunTool;

// Each test exports to a file in dir_, hands it to the external programs and compares what they
// make of it. An empty reader_ or unzip_ means that the program was not found.
class VcdReadBackTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void samplesComeBack_data();
    void samplesComeBack();
    void demoUartDecodes();

private:
    bool Export(const QString& path, const capture::SampleArray& samples, int rateIndex);

    QString reader_;
    QString unzip_;
    QTemporaryDir dir_;
};

void VcdReadBackTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    // findExecutable returns an empty string when the program is not on the search path. That is
    // no error here; the tests that need it skip themselves.
    reader_ = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    unzip_ = QStandardPaths::findExecutable(QStringLiteral("unzip"));
}

// False if the file cannot be opened or takes fewer bytes than the text has. The file is closed on
// return, so the reader started next finds it complete. Trigger position and date go just into the
// header text and do not affect the decoded samples.
bool VcdReadBackTest::Export(const QString& path, const capture::SampleArray& samples, int rateIndex)
{
    QFile file(path);
    const QByteArray text = interchange::WriteVcd(samples, 300, rateIndex, QDateTime::currentDateTime());
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

void VcdReadBackTest::samplesComeBack_data()
{
    QTest::addColumn<int>("rateIndex");
    // The steps per sample of the rate, as test_vcdexport.cpp expects them: 2 for index 4, 16 for
    // index 13. The reader makes one sample of each timescale step, so without this factor every
    // sample would come back that many times.
    QTest::addColumn<int>("downsample");
    QTest::newRow("1 us, one step a sample") << 0 << 1;
    QTest::newRow("20 us in 10 us steps") << 4 << 2;
    QTest::newRow("500 us in 100 us steps") << 8 << 5;
    QTest::newRow("16 ms in 1 ms steps") << 13 << 16;
}

void VcdReadBackTest::samplesComeBack()
{
    // Both programs are needed: sigrok-cli writes a session archive, and unzip takes the logic
    // data out of it.
    if (reader_.isEmpty() || unzip_.isEmpty())
        QSKIP("sigrok-cli or unzip is not installed");
    QFETCH(int, rateIndex);
    QFETCH(int, downsample);
    const capture::SampleArray samples = EdgesOnEveryChannel();
    // A channel that never changed could be lost or swapped with another quiet one without being
    // noticed.
    QVERIFY2(testsupport::EveryChannelChanges(samples), "the fixture has an edge on every channel");

    const QString vcd = dir_.filePath(QStringLiteral("rate%1.vcd").arg(rateIndex));
    const QString session = dir_.filePath(QStringLiteral("rate%1.sr").arg(rateIndex));
    QVERIFY(Export(vcd, samples, rateIndex));
    QVERIFY(RunTool(reader_, {QStringLiteral("-I"), QStringLiteral("vcd:downsample=%1").arg(downsample),
                              QStringLiteral("-i"), vcd, QStringLiteral("-o"), session}));
    // The session archive holds the logic data as one byte per sample, bit k = channel k.
    const std::optional<QByteArray> logic =
        RunTool(unzip_, {QStringLiteral("-p"), session, QStringLiteral("logic-1-1")});
    // Checked before it is dereferenced: the optional is empty when the tool gave no result.
    QVERIFY(logic);
    QCOMPARE(logic->size(), 2000);
    QCOMPARE(*logic, QByteArray(reinterpret_cast<const char*>(samples.data()), 2000));
}

void VcdReadBackTest::demoUartDecodes()
{
    // The decoder's output is read directly, so unzip is not needed for this one.
    if (reader_.isEmpty())
        QSKIP("sigrok-cli is not installed");
    const sim::Answer answer = sim::MakeAnswer(0, 0); // "1 µs", no trigger condition
    const QString vcd = dir_.filePath(QStringLiteral("demo.vcd"));
    QVERIFY(Export(vcd, answer.Samples, 0));

    // At 100000 baud a bit lasts 10 us, which is 10 samples at the exported 1 us per sample. A
    // wrong timescale in the file would therefore spoil the decoded text.
    const std::optional<QByteArray> decoded = RunTool(reader_, {QStringLiteral("-i"), vcd, QStringLiteral("-P"),
                                                                QStringLiteral("uart:rx=CH0:baudrate=100000"),
                                                                QStringLiteral("-A"), QStringLiteral("uart=rx-data")});
    QVERIFY(decoded);
    // The length is passed along, so the comparison does not depend on a terminating zero.
    QCOMPARE(testsupport::UartText(*decoded),
             QByteArray(sim::UartSentence.data(), static_cast<qsizetype>(sim::UartSentence.size())));
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(VcdReadBackTest)
#include "test_vcdreadback.moc"
