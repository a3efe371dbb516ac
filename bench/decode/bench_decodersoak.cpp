// SPDX-License-Identifier: GPL-3.0-or-later
// The decoder window over many captures: its resident memory over 1000 captures decoded with uart
// and spi, then 2000 spi decodes in the same session, each of which must end normally. Prints the
// figures and exits 1 when the memory grew by 1 MB or more or a decode did not end normally.
#include "decode/DecoderCatalog.h"
#include "decode/ResidentMemory.h"
#include "sim/Answer.h"
#include "window/DecoderPanel.h"
#include "window/DecoderWindow.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <cstdio>

namespace {

constexpr int WarmUpCaptures = 100; // until the window's tables and the allocator's pools are filled
constexpr int MemoryCaptures = 1000;
constexpr int SpiDecodes = 2000;
constexpr std::int64_t FlatBytes = 1 << 20;

decode::DecoderStack Uart()
{
    return {{{QStringLiteral("uart"),
              {{QStringLiteral("rx"), 0}},
              {{QStringLiteral("baudrate"), 100000}, {QStringLiteral("format"), QStringLiteral("ascii")}}}}};
}

decode::DecoderStack Spi()
{
    return {{{QStringLiteral("spi"),
              {{QStringLiteral("clk"), 3}, {QStringLiteral("mosi"), 4}, {QStringLiteral("cs"), 5}},
              {}}}};
}

// Shows the capture as an acquisition does and waits until the panel shows its decode.
void Decode(TForm1& form, window::DecoderPanel& panel, const capture::SampleArray& samples)
{
    bool shown = false;
    const auto connection = QObject::connect(&panel, &window::DecoderPanel::ResultShown, [&shown] { shown = true; });
    form.Capture.SetRecording({samples, 0, form.Capture.RateIndex(), 0});
    while (!shown)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QObject::disconnect(connection);
}

std::size_t OfClass(const decode::DecodeResult& result, const QString& classId)
{
    std::size_t count = 0;
    for (const decode::Annotation& a : result.annotations)
        if (decode::FindDecoder(a.decoder)->annotationClasses.value(a.annotationClass) == classId)
            ++count;
    return count;
}

double Megabytes(std::int64_t bytes)
{
    return double(bytes) / double(1 << 20);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QUELVARIN_DECODER"))
        qputenv("QUELVARIN_DECODER", QUELVARIN_DECODER_PROGRAM);
    QApplication application(argc, argv);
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
    window::DecoderPanel& panel = *form.DecoderWindow()->Decoders;

    // Two captures in turn, so that every decode has a new capture to show.
    const capture::SampleArray demo =
        sim::TriggeredCapture(sim::SourceFor(sim::Pattern::Demo, 0), sim::TriggerSearchSamples, 0).Samples;
    capture::SampleArray later;
    later.fill(1);
    std::copy(demo.begin(), demo.end() - 300, later.begin() + 300);

    panel.SetConfig({Uart(), Spi()});
    Decode(form, panel, demo);
    const std::int64_t first = decode::ResidentBytes();
    for (int capture = 1; capture <= WarmUpCaptures; ++capture)
        Decode(form, panel, capture % 2 ? later : demo);
    const std::int64_t start = decode::ResidentBytes();
    std::printf("uart and spi: resident %.2f MB after the first capture, %.2f MB after %d more\n", Megabytes(first),
                Megabytes(start), WarmUpCaptures);
    for (int capture = 1; capture <= MemoryCaptures; ++capture) {
        Decode(form, panel, capture % 2 ? later : demo);
        if (capture % 250 == 0)
            std::printf("  after %4d captures: %.2f MB\n", capture, Megabytes(decode::ResidentBytes()));
    }
    const std::int64_t end = decode::ResidentBytes();
    const bool flat = end - start < FlatBytes;
    std::printf("growth over the next %d captures: %+.3f MB (%s); %+.3f MB since the first\n", MemoryCaptures,
                Megabytes(end - start), flat ? "flat within 1 MB" : "NOT flat", Megabytes(end - first));

    // The later capture holds one burst fewer: each must give what it gave the first time.
    panel.SetConfig({Spi()});
    int normal = 0;
    std::size_t bursts[2] = {0, 0};
    for (int run = 0; run < SpiDecodes; ++run) {
        Decode(form, panel, run % 2 ? later : demo);
        const decode::DecodeResult& result = panel.Result();
        const std::size_t found = OfClass(result, QStringLiteral("mosi-data"));
        if (run < 2)
            bursts[run] = found;
        normal += result.errors.empty() && result.stop == decode::Stop::None && found > 0 && found == bursts[run % 2];
    }
    std::printf("spi: %d of %d decodes ended normally\n", normal, SpiDecodes);
    return flat && normal == SpiDecodes ? 0 : 1;
}
