// SPDX-License-Identifier: GPL-3.0-or-later
// From a new capture drawn to its UART and SPI annotations shown in the decoder window, side by
// side with sigrok-cli doing the same decode of our VCD export as a whole program run.
#include "interchange/VcdExport.h"
#include "sim/Answer.h"
#include "window/DecoderPanel.h"
#include "window/DecoderWindow.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QInputDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <benchmark/benchmark.h>

namespace {

const QString UartArguments = QStringLiteral("uart:rx=CH0:baudrate=100000:format=ascii");
const QString SpiArguments = QStringLiteral("spi:clk=CH3:mosi=CH4:cs=CH5");

capture::SampleArray Demo()
{
    return sim::TriggeredCapture(sim::SourceFor(sim::Pattern::Demo, 0), sim::TriggerSearchSamples, 0).Samples;
}

decode::DecodeConfig UartAndSpi()
{
    return {{{{QStringLiteral("uart"),
               {{QStringLiteral("rx"), 0}},
               {{QStringLiteral("baudrate"), 100000}, {QStringLiteral("format"), QStringLiteral("ascii")}}}}},
            {{{QStringLiteral("spi"),
               {{QStringLiteral("clk"), 3}, {QStringLiteral("mosi"), 4}, {QStringLiteral("cs"), 5}},
               {}}}}};
}

void BM_NewCaptureToAnnotationsShown(benchmark::State& state)
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QTimer::singleShot(0, [] {
        if (auto* prompt = qobject_cast<QInputDialog*>(QApplication::activeModalWidget()))
            prompt->reject();
    });
    TForm1 form;
    form.show();
    form.SampleRate->setCurrentIndex(0);
    form.Dekoder->click();
    window::DecoderPanel* panel = form.DecoderWindow()->Decoders;
    bool shown = false;
    QObject::connect(panel, &window::DecoderPanel::ResultShown, [&shown] { shown = true; });
    panel->SetConfig(UartAndSpi());
    while (!shown)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    // Two captures in turn, so that every run has a new capture to show.
    const capture::SampleArray demo = Demo();
    capture::SampleArray later;
    later.fill(1);
    std::copy(demo.begin(), demo.end() - 300, later.begin() + 300);
    bool flip = false;
    for (auto _ : state) {
        shown = false;
        QElapsedTimer timer;
        timer.start();
        form.Capture.SetRecording({(flip = !flip) ? later : demo, 0, form.Capture.RateIndex(), 0});
        while (!shown)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["annotations"] = double(panel->Result().annotations.size());
}

void BM_SigrokCliSameDecode(benchmark::State& state)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (program.isEmpty()) {
        state.SkipWithError("sigrok-cli is not installed");
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo.vcd"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(interchange::WriteVcd(Demo(), 0, 0, QDateTime::currentDateTime())) < 0) {
        state.SkipWithError("cannot write the VCD");
        return;
    }
    file.close();
    qsizetype lines = 0;
    for (auto _ : state) {
        QProcess process;
        process.start(program, {QStringLiteral("-i"), path, QStringLiteral("-P"), UartArguments, QStringLiteral("-P"),
                                SpiArguments, QStringLiteral("--protocol-decoder-samplenum")});
        process.waitForFinished(60000);
        lines = process.readAllStandardOutput().count('\n');
    }
    state.counters["annotations"] = double(lines);
}

} // namespace

BENCHMARK(BM_NewCaptureToAnnotationsShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_SigrokCliSameDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QUELVARIN_DECODER"))
        qputenv("QUELVARIN_DECODER", QUELVARIN_DECODER_PROGRAM);
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Quelvarin"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
