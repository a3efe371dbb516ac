// SPDX-License-Identifier: GPL-3.0-or-later
// The capture the main window shows and the view onto it: the one place these facts live.
// Handlers change it through its setters; pictures, read-outs and other windows follow Changed.
#pragma once

#include "capture/CaptureState.h"

#include <QFlags>
#include <QObject>

#include <cstdint>

namespace capture {

// What one acquisition or one file gives.
struct Recording {
    SampleArray Samples{};       // bit k of a sample is channel k
    std::int32_t TriggerPos = 0; // may lie outside 0..1999: then no trigger line
    int RateIndex = 0;           // the rate list's selection, -1 for none
    int MissingBytes = 0;        // of the device's answer; 0 for a file

    friend bool operator==(const Recording&, const Recording&) = default;
};

class ShownCapture : public QObject {
    Q_OBJECT

public:
    enum class Change : unsigned {
        Samples = 1 << 0,
        Trigger = 1 << 1,
        Rate = 1 << 2,
        Missing = 1 << 3,
        View = 1 << 4, // the first sample shown, and with it the last
        Zoom = 1 << 5,
        Markers = 1 << 6,
    };
    Q_DECLARE_FLAGS(Changes, Change)
    // Everything SetRecording sets.
    static constexpr Changes Recorded{Change::Samples, Change::Trigger, Change::Rate, Change::Missing};

    explicit ShownCapture(QObject* parent = nullptr);

    const Recording& Whole() const { return Shown; }
    const SampleArray& Samples() const { return Shown.Samples; }
    std::int32_t TriggerPos() const { return Shown.TriggerPos; }
    int RateIndex() const { return Shown.RateIndex; }
    int MissingBytes() const { return Shown.MissingBytes; }
    int ViewStart() const { return First; }
    int ViewEnd() const; // inclusive, follows from the start and the zoom
    bool Zoom() const { return Zoomed; }
    // Pixel columns of the digital area, as the mouse placed them.
    int Marker1X() const { return Marker1; }
    int Marker2X() const { return Marker2; }

    // Each setter emits Changed once, naming what it set, even when the value stays.
    void SetRecording(const Recording& recording);
    void SetRateIndex(int rateIndex);
    // The start is clamped to the scroll range of the zoom.
    void SetViewStart(int viewStart);
    // Keeps the view's start where the range allows.
    void SetZoom(bool zoom);
    void SetMarkers(int marker1X, int marker2X);
    void SetViewAndMarkers(int viewStart, int marker1X, int marker2X);

signals:
    void Changed(capture::ShownCapture::Changes what);

private:
    Recording Shown;
    int First = 0;
    bool Zoomed = false;
    int Marker1 = 0;
    int Marker2 = 0;
};

} // namespace capture

Q_DECLARE_OPERATORS_FOR_FLAGS(capture::ShownCapture::Changes)
