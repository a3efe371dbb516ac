// SPDX-License-Identifier: GPL-3.0-or-later
// quelvarin-cli decode over a thousand files in one run: it ends normally, and equal files give
// equal annotations, however many runs the decoders' library has counted. QUELVARIN_DECODE_FILES
// asks for another number (the sanitizer build, slower by far, asks for fewer). The output is
// CSV: JSON of a thousand files is twenty megabytes, and building and reading it took longer than
// the decoding.
#include "capture/FileStore.h"
#include "capture/SamplingFile.h"
#include "sim/Answer.h"
#include "tests/cli/CliBench.h"

#include <QTest>

#include <algorithm>

class CliDecodeManyTest : public QObject {
    Q_OBJECT

private slots:
    void thousandFilesWithSpi();
};

void CliDecodeManyTest::thousandFilesWithSpi()
{
    testcli::CliBench bench;
    // Two contents in turn: the demo mix and the same moved by 250 samples.
    const sim::Answer first = sim::MakeAnswer(0, 0);
    const sim::Answer second = sim::VariedAnswer(sim::SourceFor(sim::Pattern::Demo, 0), 0, 250);
    QStringList files;
    const int count = qEnvironmentVariableIsSet("QUELVARIN_DECODE_FILES")
                          ? std::max(qEnvironmentVariableIntValue("QUELVARIN_DECODE_FILES"), 2)
                          : 1000;
    for (int i = 0; i < count; ++i) {
        const QString path = bench.Path(QStringLiteral("f%1.dat").arg(i));
        const capture::SampleArray& samples = i % 2 ? second.Samples : first.Samples;
        QVERIFY(!capture::StoreFile(path, capture::ToByteArray(capture::EncodeSamplingFile(0, 0, samples))));
        files << path;
    }
    const testcli::Outcome outcome =
        bench.Run(QStringList{QStringLiteral("decode")} + files +
                      QStringList{QStringLiteral("-P"), QStringLiteral("spi:clk=CH3:mosi=CH4:cs=CH5"),
                                  QStringLiteral("--format"), QStringLiteral("csv")},
                  110000);
    QCOMPARE(outcome.exitCode, 0);
    QCOMPARE(outcome.errors, QString());

    // A line per annotation: its file, then all that was found (the paths hold no comma).
    const QList<QByteArray> lines = outcome.output.split('\n');
    QCOMPARE(lines.value(0), QByteArrayLiteral("file,decoder,class,row,start,end,start_s,end_s,text"));
    QHash<QString, QList<QByteArray>> perFile;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        const qsizetype comma = lines[i].indexOf(',');
        perFile[QString::fromUtf8(lines[i].left(comma))] << lines[i].mid(comma + 1);
    }
    QVERIFY(!perFile.value(files[0]).isEmpty());
    QVERIFY(!perFile.value(files[1]).isEmpty());
    QVERIFY(perFile.value(files[0]) != perFile.value(files[1]));
    for (int i = 2; i < files.size(); ++i)
        QCOMPARE(perFile.value(files[i]), perFile.value(files[i % 2]));
}

QTEST_GUILESS_MAIN(CliDecodeManyTest)
#include "test_clidecodemany.moc"
