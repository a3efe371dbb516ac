// SPDX-License-Identifier: GPL-3.0-or-later
// Acquisitions in a row, each tenth capture stored and loaded back: every capture right, and
// memory flat after the first hundred. 300 in the suite; QUELVARIN_SOAK_RUNS asks for more.
#include "capture/FileStore.h"
#include "capture/SamplingFile.h"
#include "tests/support/Captures.h"
#include "tests/support/DeviceWindow.h"
#include "window/Application.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <unistd.h>

namespace {

long ResidentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

} // namespace

class SoakTest : public QObject {
    Q_OBJECT

private slots:
    void manyAcquisitions();
};

void SoakTest::manyAcquisitions()
{
    // Each run waits out the line's quiet time before its request, so a run costs some 10 ms.
    const int runs = std::max(qEnvironmentVariableIntValue("QUELVARIN_SOAK_RUNS"), 300);
    window::SetUpApplication();
    QTemporaryDir files;
    // A short read time-out keeps the settle before each back-to-back request short. The device
    // answers at once, with one write that the program reads in one go, so no byte waits on it.
    testsupport::DeviceWindow bench({}, 5);
    TForm1& form = bench.Form();
    long residentAfterWarmUp = 0;

    for (int run = 0; run < runs; ++run) {
        sim::DeviceOptions options;
        options.Samples = testsupport::Ramp(run % 13 + 1, run);
        options.TriggerWord = static_cast<std::uint16_t>(256 + run);
        bench.Device().SetOptions(options);
        QVERIFY2(bench.Acquire(), qPrintable(QString::number(run)));
        QVERIFY2(form.Capture.Samples() == testsupport::Ramp(run % 13 + 1, run), qPrintable(QString::number(run)));
        QCOMPARE(form.Capture.TriggerPos(), run);

        if (run % 10 == 0) {
            const QString path = files.filePath(QStringLiteral("run%1.dat").arg(run));
            const auto bytes = capture::EncodeSamplingFile(form.SampleRate->currentIndex(), form.Capture.TriggerPos(),
                                                           form.Capture.Samples());
            QVERIFY(!capture::StoreFile(path, capture::ToByteArray(bytes)));
            const capture::SamplingFileRead read = capture::ReadSamplingFile(path);
            QVERIFY(!read.error);
            QVERIFY(read.record.samples == testsupport::Ramp(run % 13 + 1, run));
            QCOMPARE(int(read.record.triggerPos), run);
        }
        if (run == 99)
            residentAfterWarmUp = ResidentKiB();
    }
    // The device counts an answer once its last byte is written, which may be just after it is read.
    QVERIFY(bench.Device().WaitForAnswers(runs, 5000));
    QCOMPARE(bench.Device().AnswersSent(), runs);
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer holds freed memory back (256 MB by default) to catch late use, so resident
    // size says nothing there; its leak check at exit covers this run instead.
    Q_UNUSED(residentAfterWarmUp);
#else
    const long growth = ResidentKiB() - residentAfterWarmUp;
    QVERIFY2(growth < 4096, qPrintable(QStringLiteral("resident memory grew by %1 KiB").arg(growth)));
#endif
}

QTEST_MAIN(SoakTest)
#include "test_soak.moc"
