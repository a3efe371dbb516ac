// SPDX-License-Identifier: GPL-3.0-or-later
// The decoder window as the decode benchmarks drive it: a window without a port, its decoder
// window open at 1 µs, and the two captures they show in turn.
#pragma once

#include "capture/CaptureState.h"
#include "decode/DecoderStack.h"
#include "window/Unit1.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace window {
class DecoderPanel;
}

namespace benchdecode {

// Before the application: offscreen, and the decoder process as built unless one is named.
void UseBuiltDecoder();

decode::DecoderStack Uart();
decode::DecoderStack Spi();

// The demo capture, and the same 300 samples later: every decode has a new capture to show.
capture::SampleArray DemoCapture();
capture::SampleArray LaterCapture();

class DecoderSession {
public:
    DecoderSession();

    TForm1& Form() { return *form_; }
    window::DecoderPanel& Panel();
    // Sets the panel's decoders and waits until it shows what they found.
    void Configure(const decode::DecodeConfig& config);
    // Shows the capture as an acquisition does and waits until the panel shows its decode.
    void Decode(const capture::SampleArray& samples);

private:
    void AwaitResult(const std::function<void()>& change);

    QTemporaryDir config_;
    std::unique_ptr<TForm1> form_;
};

} // namespace benchdecode
