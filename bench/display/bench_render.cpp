// Drawing a full view into both images, normal and zoomed, beside merely filling them;
// and a whole DrawCapture in the window with its read-outs.
#include "capture/ViewGeometry.h"
#include "display/Waveform.h"
#include "tests/support/PromptAnswer.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QCheckBox>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

struct Images {
    QImage digital{capture::DrawWidth, capture::DigitalHeight, QImage::Format_RGB32};
    QImage analog{capture::DrawWidth, capture::AnalogHeight, QImage::Format_RGB32};
};

// A counter changes the low channels at every sample: the most edges a view can have.
capture::SampleArray Counter()
{
    capture::SampleArray samples;
    for (int i = 0; i < capture::SampleCount; ++i)
        samples[i] = std::uint8_t(i);
    return samples;
}

void BM_FillBothImages(benchmark::State& state)
{
    Images images;
    for (auto _ : state) {
        images.digital.fill(0xFF000000u);
        images.analog.fill(0xFF000000u);
        benchmark::DoNotOptimize(images.digital.constBits());
        benchmark::DoNotOptimize(images.analog.constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillBothImages);

void BM_RenderView(benchmark::State& state)
{
    const bool zoom = state.range(0) != 0;
    const capture::SampleArray samples = Counter();
    const int start = 700;
    const display::WaveformView view{
        samples, start, capture::ViewEndFor(start, zoom), capture::PixelsPerSample(zoom), 15, 30, start + 20};
    Images images;
    for (auto _ : state) {
        display::RenderView(images.digital, images.analog, view);
        benchmark::DoNotOptimize(images.digital.constBits());
        benchmark::DoNotOptimize(images.analog.constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RenderView)->ArgName("zoom")->Arg(0)->Arg(1);

std::unique_ptr<TForm1> Form;

void BM_DrawCaptureWithReadouts(benchmark::State& state)
{
    Form->ZoomX4->setChecked(state.range(0) != 0);
    Form->Capture.Samples = Counter();
    Form->Capture.ViewStart = 700;
    Form->Capture.ViewEnd = capture::ViewEndFor(700, Form->ZoomX4->isChecked());
    for (auto _ : state)
        Form->DrawCapture(Form->Capture.ViewStart, Form->Capture.ViewEnd);
    QCoreApplication::processEvents(); // drop the queued repaints
}
BENCHMARK(BM_DrawCaptureWithReadouts)->ArgName("zoom")->Arg(0)->Arg(1);

// Keeps each benchmark's time per iteration so the ratios can be printed after the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config; // no port link of the user's is touched
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    testsupport::AcceptPrompt(QStringLiteral("COM99:19200,N,8,1"));
    Form = std::make_unique<TForm1>();

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto fill = reporter.times.find("BM_FillBothImages");
    if (fill != reporter.times.end() && fill->second > 0) {
        for (const char* name : {"BM_RenderView/zoom:0", "BM_RenderView/zoom:1"}) {
            const auto render = reporter.times.find(name);
            if (render != reporter.times.end())
                std::printf("%s / fill: %.2f (target at most 3)\n", name, render->second / fill->second);
        }
    }
    Form.reset();
    return 0;
}
