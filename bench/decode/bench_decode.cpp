// SPDX-License-Identifier: GPL-3.0-or-later
// From a new capture drawn to its UART and SPI annotations shown in the decoder window, side by
// side with sigrok-cli doing the same decode of our VCD export as a whole program run.
#include "bench/decode/DecoderSession.h"
#include "interchange/VcdExport.h"
#include "window/DecoderPanel.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// These two strings must describe the same decodes as benchdecode::Uart() and Spi(), with channel
// 0 there written as CH0 here, or the two benchmarks no longer compare like with like.
const QString UartArguments = QStringLiteral("uart:rx=CH0:baudrate=100000:format=ascii");
const QString SpiArguments = QStringLiteral("spi:clk=CH3:mosi=CH4:cs=CH5");

void BM_NewCaptureToAnnotationsShown(benchmark::State& state)
{
    // The window, the decoders and both captures are set up ahead of the loop, so their cost stays
    // out of the timed runs.
    benchdecode::DecoderSession session;
    session.Configure({benchdecode::Uart(), benchdecode::Spi()});
    // Two captures in turn, so that every run has a new capture to show.
    const capture::SampleArray captures[2] = {benchdecode::DemoCapture(), benchdecode::LaterCapture()};
    bool flip = false;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // The flag turns before it is used, so the first run shows captures[1] and the second
        // captures[0]. After the 50 iterations registered below, the last one shown is the demo
        // capture, the one sigrok-cli decodes too.
        session.Decode(captures[(flip = !flip) ? 1 : 0]);
        // The library expects seconds here: 2,500,000 ns become 0.0025. UseManualTime below makes
        // it use this value.
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["annotations"] = double(session.Panel().Result().annotations.size());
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
        file.write(interchange::WriteVcd(benchdecode::DemoCapture(), 0, 0, QDateTime::currentDateTime())) < 0) {
        state.SkipWithError("cannot write the VCD");
        return;
    }
    // Closing flushes the buffered bytes, so the child process reads a complete file.
    file.close();
    qsizetype lines = 0;
    for (auto _ : state) {
        // A new process in each iteration makes program start and file parsing part of the
        // measured time.
        QProcess process;
        process.start(program, {QStringLiteral("-i"), path, QStringLiteral("-P"), UartArguments, QStringLiteral("-P"),
                                SpiArguments, QStringLiteral("--protocol-decoder-samplenum")});
        process.waitForFinished(60000);
        // Counts output lines, one for each annotation printed; the figure of the last run is the
        // one reported.
        lines = process.readAllStandardOutput().count('\n');
    }
    state.counters["annotations"] = double(lines);
}

} // namespace

BENCHMARK(BM_NewCaptureToAnnotationsShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
// Real time is needed because the decoding happens in a child process, whose work the benchmark's
// own CPU clock does not show.
BENCHMARK(BM_SigrokCliSameDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

int main(int argc, char** argv)
{
    benchdecode::UseBuiltDecoder();
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Quelvarin"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
