// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing a view of the capture into the two areas' ring pictures: the traces, the ground's
// silver outline, the marker lines and the trigger line. A view moved by fewer samples than it
// shows, over the same samples and zoom, renders only the samples that came in.
#pragma once

#include "display/RingPicture.h"
#include "display/Waveform.h"

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace display {

class ViewRenderer {
public:
    // The whole picture of both areas: in the digital one the ground, channel traces, marker 1,
    // marker 2 and trigger line, in that order. afterMarkers, when given, runs once the markers
    // are drawn and before the trigger line and the analog area: DrawCapture refreshes the
    // read-outs there.
    void Render(display::RingPicture& digital, display::RingPicture& analog, const WaveformView& view,
                const std::function<void()>& afterMarkers = {});

private:
    using Traces = void (*)(QImage&, const WaveformView&, Sides);

    bool Scrolls(const WaveformView& view) const;
    // Samples first..last of view, at their columns in the picture.
    static void DrawSamples(display::RingPicture& ring, const WaveformView& view, int first, int last, Traces traces);
    // The traces of the last view again in the columns that lines were drawn over and that stay
    // in view after moving it by shift samples.
    void Restore(display::RingPicture& ring, std::span<const int> columns, int shift, Traces traces) const;
    // The whole view, or when it scrolls by shift samples the samples that came in.
    static void Update(display::RingPicture& ring, const WaveformView& view, bool scrolls, int shift, Traces traces);

    // What the rings hold, when they hold a view that can be scrolled.
    bool scrollable_ = false;
    capture::SampleArray samples_{};
    int start_ = 0;
    int pixelsPerSample_ = 0;
    std::optional<capture::ChannelDifferences> differences_; // the marks drawn, if any
    std::vector<int> digitalLines_; // picture columns drawn over the traces; in the analog area only its sides
};

} // namespace display
