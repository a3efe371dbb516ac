// SPDX-License-Identifier: GPL-3.0-or-later
// What each pixel of the two areas should be, worked out pixel by pixel from the drawing rules
// rather than by drawing lines, so the renderer is checked against something it does not share.
#pragma once

#include "capture/CaptureState.h"

#include <QImage>
#include <QString>

namespace testref {

struct Scene {
    capture::SampleArray samples{};
    int start = 0;
    int end = 447;
    int p = 3;
    int marker1X = 15;
    int marker2X = 30;
    int triggerPos = 0;
};

QImage ReferenceDigital(const Scene& scene);
QImage ReferenceAnalog(const Scene& scene);

// Empty when the images agree, else the first differing pixel with both colours.
QString FirstDifference(const QImage& actual, const QImage& expected);

} // namespace testref
