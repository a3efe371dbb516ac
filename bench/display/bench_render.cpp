// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing a full view into both images, normal and zoomed, beside merely filling them. The worst
// case changes every channel at every sample; the counter is what a real capture comes close to.
#include "capture/CaptureDifference.h"
#include "display/ViewGeometry.h"
#include "display/ViewRenderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int Repetitions = 15;

// The fill and every render write into these same two pictures: where their memory happens to lie
// moves a run's fill by a fifth and more, and so weighs alike on both sides of a ratio.
struct Pictures {
    display::RingPicture digital{{display::DrawWidth, display::DigitalHeight}};
    display::RingPicture analog{{display::DrawWidth, display::AnalogHeight}};
};

Pictures& Shared()
{
    static Pictures pictures;
    return pictures;
}

enum Pattern { WorstCase = 0, Counter = 1 };

capture::SampleArray Samples(Pattern pattern)
{
    capture::SampleArray samples;
    for (int i = 0; i < capture::SampleCount; ++i)
        samples[i] = pattern == WorstCase ? std::uint8_t(i & 1 ? 0xFF : 0x00) : std::uint8_t(i);
    return samples;
}

// The floor: both images filled with the ground colour and nothing drawn.
void BM_FillBothImages(benchmark::State& state)
{
    QImage& digital = Shared().digital.Ring();
    QImage& analog = Shared().analog.Ring();
    for (auto _ : state) {
        digital.fill(0xFF000000u);
        analog.fill(0xFF000000u);
        benchmark::DoNotOptimize(digital.constBits());
        benchmark::DoNotOptimize(analog.constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillBothImages)->Repetitions(Repetitions);

// Compared with a reference that differs in every channel at every sample: the most there is to mark.
capture::ChannelDifferences EverythingDiffers(const capture::SampleArray& samples)
{
    capture::SampleArray inverted;
    std::transform(samples.begin(), samples.end(), inverted.begin(), [](std::uint8_t s) { return std::uint8_t(~s); });
    return capture::CompareCaptures(inverted, samples);
}

void BM_RenderView(benchmark::State& state)
{
    const bool zoom = state.range(0) != 0;
    const capture::SampleArray samples = Samples(Pattern(state.range(1)));
    const capture::ChannelDifferences differences = EverythingDiffers(samples);
    const int start = 700;
    display::WaveformView view{samples, start,     capture::ViewEndFor(start, zoom), display::PixelsPerSample(zoom), 15,
                               30,      start + 20};
    if (state.range(2) != 0)
        view.differences = &differences;
    for (auto _ : state) {
        display::ViewRenderer renderer; // knows nothing drawn before: the whole view is rendered
        renderer.Render(Shared().digital, Shared().analog, view);
        benchmark::DoNotOptimize(renderer);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RenderView)
    ->ArgNames({"zoom", "counter", "compared"})
    ->ArgsProduct({{0, 1}, {WorstCase, Counter}, {0, 1}})
    ->Repetitions(Repetitions);

// One sample on and back, as the scroll keys move the view, over the whole view drawn before: what
// the renderer adds to a scroll step.
void BM_ScrollStep(benchmark::State& state)
{
    const bool zoom = state.range(0) != 0;
    const capture::SampleArray samples = Samples(WorstCase);
    const capture::ChannelDifferences differences = EverythingDiffers(samples);
    display::RingPicture digital({display::DrawWidth, display::DigitalHeight});
    display::RingPicture analog({display::DrawWidth, display::AnalogHeight});
    display::ViewRenderer renderer;
    int start = 700;
    const auto view = [&] {
        display::WaveformView shown{
            samples, start, capture::ViewEndFor(start, zoom), display::PixelsPerSample(zoom), 15, 30, 720};
        if (state.range(1) != 0)
            shown.differences = &differences;
        return shown;
    };
    renderer.Render(digital, analog, view());
    for (auto _ : state) {
        start += start == 700 ? 1 : -1;
        renderer.Render(digital, analog, view());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ScrollStep)->ArgNames({"zoom", "compared"})->ArgsProduct({{0, 1}, {0, 1}});

// Keeps every repetition's time per iteration, so ratios can be formed repetition by repetition.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        std::vector<Run> aggregates;
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration)
                times[run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args)]
                    .push_back(run.GetAdjustedRealTime());
            else
                aggregates.push_back(run);
        }
        ConsoleReporter::ReportRuns(aggregates.empty() ? runs : aggregates);
    }
    std::map<std::string, std::vector<double>> times;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    // Repetitions interleaved at random, so a render and the fill it is divided by ran side by side.
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const std::vector<double>& fill = reporter.times["BM_FillBothImages"];
    for (const auto& [name, render] : reporter.times) {
        if (name == "BM_FillBothImages" || render.size() != fill.size() || fill.empty())
            continue;
        std::vector<double> ratios;
        for (size_t i = 0; i < fill.size(); ++i)
            ratios.push_back(render[i] / fill[i]);
        std::printf("%s / fill: median %.2f over %zu repetitions (target at most 2)\n", name.c_str(), Median(ratios),
                    ratios.size());
    }
    return 0;
}
