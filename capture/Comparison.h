// SPDX-License-Identifier: GPL-3.0-or-later
// The reference capture the shown one is compared with, whether the differences are marked, and
// which channels end a series when they differ. Differences follow the shown capture by themselves.
#pragma once

#include "capture/CaptureDifference.h"
#include "capture/ShownCapture.h"

#include <QObject>

#include <cstdint>
#include <optional>

namespace capture {

class Comparison : public QObject {
    Q_OBJECT

public:
    explicit Comparison(const ShownCapture& shown, QObject* parent = nullptr);

    const std::optional<Recording>& Reference() const { return Kept; }
    bool Comparing() const { return Marking; }
    bool StopOnDifference() const { return Stopping; }
    std::uint8_t StopChannels() const { return Channels; }

    // Where the shown capture differs from the reference, per channel; all empty without one.
    const ChannelDifferences& Differences() const;
    // What the digital area marks: the differences while comparing, else nothing.
    const ChannelDifferences* Marks() const;
    // A series ends at the shown capture: stopping is on and a chosen channel differs.
    bool StopsSeries() const;
    // The first sample after the given one where some channel's differing run begins; from the
    // capture's start again when none follows.
    std::optional<int> NextDifferenceAfter(int sample) const;

    // Each setter emits Changed once.
    void SetReference(const Recording& reference);
    void SetComparing(bool comparing);
    void SetStop(bool stop, std::uint8_t channels);

signals:
    void Changed();

private:
    const ShownCapture& Shown;
    std::optional<Recording> Kept;
    bool Marking = false;
    bool Stopping = false;
    std::uint8_t Channels = 0;
    // Worked out again only when the samples shown or the reference change.
    mutable ChannelDifferences Found;
    mutable SampleArray FoundFor{};
    mutable bool FoundValid = false;
};

} // namespace capture
