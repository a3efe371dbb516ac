// SPDX-License-Identifier: GPL-3.0-or-later
// Whole acquisition runs against the simulated device: paced at 19200 baud against the wire time,
// and unpaced, where the run takes little more than the program's own work.
#include "sim/Device.h"
#include "tests/support/DeviceWindow.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// 2002 bytes of 10 bits each at 19200 baud.
constexpr double WireSeconds = 2002.0 * 10.0 / 19200.0;

void RunAcquisitions(benchmark::State& state, const sim::DeviceOptions& options)
{
    testsupport::DeviceWindow bench(options);
    for (auto _ : state) {
        if (!bench.Acquire(10000))
            state.SkipWithError("run did not end");
    }
}

void BM_AcquisitionPaced19200(benchmark::State& state)
{
    sim::DeviceOptions options;
    options.Pace = sim::Pacing::Fixed;
    options.BaudRate = 19200;
    RunAcquisitions(state, options);
    state.counters["wire_s"] = WireSeconds;
}

void BM_AcquisitionUnpaced(benchmark::State& state)
{
    RunAcquisitions(state, sim::DeviceOptions{});
}

} // namespace

BENCHMARK(BM_AcquisitionPaced19200)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_AcquisitionUnpaced)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
