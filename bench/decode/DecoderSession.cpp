// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/decode/DecoderSession.h"

#include "sim/Answer.h"
#include "window/DecoderPanel.h"
#include "window/DecoderWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace benchdecode {

// Both variables go into this process's environment: Qt reads the platform name while the
// application object is constructed, and child processes inherit the rest.
void UseBuiltDecoder()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QUELVARIN_DECODER"))
        qputenv("QUELVARIN_DECODER", QUELVARIN_DECODER_PROGRAM);
}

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

capture::SampleArray DemoCapture()
{
    return sim::TriggeredCapture(sim::SourceFor(sim::Pattern::Demo, 0), sim::TriggerSearchSamples, 0).Samples;
}

// Each sample of the demo moves up by 300 places, so later[300] is demo[0], and the demo's last
// 300 samples drop off the end. The gap in front holds 1, which is bit 0 high and every other bit
// low.
capture::SampleArray LaterCapture()
{
    const capture::SampleArray demo = DemoCapture();
    capture::SampleArray later;
    later.fill(1);
    std::copy(demo.begin(), demo.end() - 300, later.begin() + 300);
    return later;
}

DecoderSession::DecoderSession()
{
    // Set before the form exists, so that settings looked up under this variable land in the
    // temporary directory. config_ is declared before form_ and so outlives it.
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    // No port: the prompt is turned down.
    QTimer::singleShot(0, [] {
        // Queued before the form is constructed, because a modal prompt opened there runs its own
        // event loop and the constructor would not return until it is answered.
        if (auto* prompt = qobject_cast<QInputDialog*>(QApplication::activeModalWidget()))
            prompt->reject();
    });
    form_ = std::make_unique<TForm1>();
    form_->show();
    form_->SampleRate->setCurrentIndex(0);
    form_->Dekoder->click();
}

window::DecoderPanel& DecoderSession::Panel()
{
    return *form_->DecoderWindow()->Decoders;
}

void DecoderSession::Configure(const decode::DecodeConfig& config)
{
    AwaitResult([&] { Panel().SetConfig(config); });
}

void DecoderSession::Decode(const capture::SampleArray& samples)
{
    AwaitResult([&] { form_->Capture.SetRecording({samples, 0, form_->Capture.RateIndex(), 0}); });
}

// Connects before making the change, so a result shown during the call itself is not missed. There
// is no time limit: a change that leads to no ResultShown blocks here.
void DecoderSession::AwaitResult(const std::function<void()>& change)
{
    bool shown = false;
    const auto connection = QObject::connect(&Panel(), &window::DecoderPanel::ResultShown, [&shown] { shown = true; });
    change();
    while (!shown)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QObject::disconnect(connection);
}

} // namespace benchdecode
