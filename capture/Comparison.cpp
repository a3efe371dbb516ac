// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/Comparison.h"

#include <algorithm>

namespace capture {

// Compares the shown capture with a stored reference and answers which runs to mark, whether a
// series ends and where the next difference begins. The answers draw on Differences(), which
// computes on demand and keeps its result; the setters only change state and emit Changed. The
// shown capture is held by reference and must outlive this object.
Comparison::Comparison(const ShownCapture& shown, QObject* parent) : QObject(parent), Shown(shown) {}

const ChannelDifferences& Comparison::Differences() const
{
    if (!Kept) {
        static const ChannelDifferences none;
        return none;
    }
    // Comparing with a copy of the samples notices a new shown capture without any signal; a new
    // reference must clear FoundValid instead.
    if (!FoundValid || FoundFor != Shown.Samples()) {
        Found = CompareCaptures(Kept->Samples, Shown.Samples());
        FoundFor = Shown.Samples();
        FoundValid = true;
    }
    return Found;
}

const ChannelDifferences* Comparison::Marks() const
{
    return Marking && Kept ? &Differences() : nullptr;
}

bool Comparison::StopsSeries() const
{
    if (!Stopping || !Kept)
        return false;
    const ChannelDifferences& differences = Differences();
    for (int channel = 0; channel < ChannelCount; ++channel)
        if ((Channels >> channel & 1) && !differences[std::size_t(channel)].empty())
            return true;
    return false;
}

std::optional<int> Comparison::NextDifferenceAfter(int sample) const
{
    std::optional<int> next, first;
    for (const auto& ranges : Differences()) {
        if (ranges.empty())
            continue;
        first = std::min(first.value_or(SampleCount), ranges.front().First);
        // The search needs runs sorted by First and skips one beginning at sample itself, so
        // repeated calls move on: with runs at 10 and 50, 10 gives 50 and 50 wraps to 10.
        const auto after = std::upper_bound(ranges.begin(), ranges.end(), sample,
                                            [](int s, const DifferingRange& range) { return s < range.First; });
        if (after != ranges.end())
            next = std::min(next.value_or(SampleCount), after->First);
    }
    return next ? next : first;
}

void Comparison::SetReference(const Recording& reference)
{
    Kept = reference;
    FoundValid = false;
    emit Changed();
}

void Comparison::SetComparing(bool comparing)
{
    Marking = comparing;
    emit Changed();
}

void Comparison::SetStop(bool stop, std::uint8_t channels)
{
    Stopping = stop;
    Channels = channels;
    emit Changed();
}

} // namespace capture
