// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/Waveform.h"

#include "display/LevelBits.h"
#include "display/TraceGroups.h"
#include "display/ViewGeometry.h"
#include "platform/Colours.h"

#include <algorithm>
#include <array>
#include <cstring>

// The traces are written scan line by scan line rather than line by line: most rows of an area
// repeat a few patterns (the ground, a channel's edge columns), and copying a ready row is many
// times faster than thousands of short vertical strokes down the image. What lands on each pixel
// is what the canvas's line rules give: a level line covers its sample's p columns, an edge the
// sample's first column from the previous level to the new one, both ends included.

namespace display {
namespace {

using Row = std::array<std::uint32_t, display::DrawWidth>;

// Samples outside the capture are never read, whatever range a caller passes; nor are samples
// whose columns lie right of the image.
struct DrawnRange {
    int first, last;
    DrawnRange(const WaveformView& view, int width)
        : first(std::max(view.start, 0)), last(std::min({view.end, capture::SampleCount - 1,
                                                         SampleAtColumn(view.start, view.pixelsPerSample, width - 1)}))
    {}
    int Column(const WaveformView& view, int c) const { return ColumnOfSample(view.start, view.pixelsPerSample, c); }
};

// Sample 0 has no predecessor; its own level stands in, so no edge is drawn before it.
std::uint8_t Previous(const capture::SampleArray& samples, int c)
{
    return samples[c > 0 ? c - 1 : c];
}

// The scan lines of an image, taken once: QImage::scanLine checks for sharing on every call.
class Lines {
public:
    explicit Lines(QImage& image)
        : bits_(reinterpret_cast<std::uint32_t*>(image.bits())), stride_(image.bytesPerLine() / 4),
          width_(image.width()), rowBytes_(std::size_t(image.width()) * 4)
    {
        Q_ASSERT(image.depth() == 32 && width_ >= 1 && width_ <= display::DrawWidth);
    }
    std::uint32_t* operator[](int y) const { return bits_ + y * stride_; }
    int Width() const { return width_; }
    // The length is the image's, known only at run time: a copy of fixed size gets inlined as a
    // string move, several times slower than the library's vector copy.
    void Copy(int y, const Row& row) const { std::memcpy((*this)[y], row.data(), rowBytes_); }
    void Reset(Row& row, const Row& from) const { std::memcpy(row.data(), from.data(), rowBytes_); }
    // Rows from..to-1 as the ground inside: black, with the silver sides where framed. A fill
    // only writes, where a copy of a ready row reads as much as it writes.
    void FillGround(int from, int to, Sides sides) const;

private:
    std::uint32_t* bits_;
    qsizetype stride_;
    int width_;
    std::size_t rowBytes_;
};

void Lines::FillGround(int from, int to, Sides sides) const
{
    if (from >= to)
        return;
    // Qt's fill is vectorised for any width; a loop over a width known only at run time is not.
    QImage rows(reinterpret_cast<uchar*>((*this)[from]), width_, to - from, stride_ * 4, QImage::Format_RGB32);
    rows.fill(platform::Opaque(platform::Black));
    if (sides == Sides::Framed)
        for (int y = from; y < to; ++y)
            (*this)[y][0] = (*this)[y][width_ - 1] = platform::Opaque(platform::Silver);
}

// n pixels from line on. Rows of the images' width are filled in runs of a size known when
// compiling, which are vectorised; a loop of a length known only at run time is not.
void FillRow(std::uint32_t* line, int n, std::uint32_t colour)
{
    constexpr int Chunk = 16;
    std::array<std::uint32_t, Chunk> chunk;
    chunk.fill(colour);
    for (; n >= Chunk; n -= Chunk, line += Chunk)
        std::memcpy(line, chunk.data(), sizeof chunk);
    std::fill_n(line, std::max(n, 0), colour);
}

// Columns from..to, inclusive, cut to the image's width.
void Run(std::uint32_t* line, int width, int from, int to, std::uint32_t colour)
{
    to = std::min(to, width - 1);
    if (from <= to)
        FillRow(line + from, to - from + 1, colour);
}

// The black inside of the ground, whose top and bottom rows are all silver. Rows are filled
// whole: a fill of a length known when compiling is vectorised, one of the image's width is not.
Row GroundRow(int width, Sides sides)
{
    Row row;
    row.fill(platform::Opaque(platform::Black));
    if (sides == Sides::Framed)
        row[0] = row[std::size_t(width - 1)] = platform::Opaque(platform::Silver);
    return row;
}

void GroundEdgeRows(const Lines& image, int height)
{
    Row silver;
    silver.fill(platform::Opaque(platform::Silver));
    image.Copy(0, silver);
    image.Copy(height - 1, silver);
}

// A level line across a sample's p columns, cut at the image's right border.
void LevelLine(std::uint32_t* line, int width, int x0, int p, std::uint32_t colour)
{
    const int n = std::min(p, width - x0);
    for (int i = 0; i < n; ++i)
        line[x0 + i] = colour;
}

// One channel's levels and edges. P is the samples' width when it is known when compiling (the
// two zooms), 0 stands for any width; at the normal zoom whole groups of samples are drawn at
// once. Sample by sample, the edge column is written whether or not there is an edge, with the
// ground where there is none: a branch per sample on a capture's edges costs more than the store.
template <int P>
void DrawChannel(const ChannelRows& rows, const WaveformView& view, const DrawnRange& range, const LevelBits& bits,
                 int k, int width)
{
    const std::uint32_t yellow = platform::Opaque(platform::Yellow);
    const int p = P > 0 ? P : view.pixelsPerSample;
    int c = range.first, x0 = range.Column(view, c);
    const int from = std::min(x0, width);
    if constexpr (P == display::PixelsPerSample(false)) {
        const int groups = GroupCount(range.last - c + 1, x0, width);
        x0 = DrawGroups(rows, bits, groups, x0, k);
        c += groups * GroupSamples;
    }
    GroundAround(rows, from, std::min(x0, width), width);
    std::uint8_t before = Previous(view.samples, c);
    // Samples whose columns all lie inside the image; a last one cut at the border comes after.
    for (; c <= range.last && x0 + p <= width; ++c, x0 += p) {
        const std::uint8_t v = view.samples[std::size_t(c)];
        const bool high = (v >> k) & 1, edge = ((v ^ before) >> k) & 1;
        before = v;
        std::uint32_t* level = high ? rows.high : rows.low;
        std::uint32_t* other = high ? rows.low : rows.high;
        for (int i = 0; i < p; ++i)
            level[x0 + i] = yellow;
        rows.edges[x0] = edge ? yellow : rows.edgeGround[x0];
        other[x0] = edge ? yellow : rows.ground[x0];
    }
    for (; c <= range.last; ++c, x0 += p) {
        const std::uint8_t v = view.samples[std::size_t(c)];
        if (((v ^ Previous(view.samples, c)) >> k) & 1)
            rows.edges[x0] = rows.low[x0] = rows.high[x0] = yellow;
        LevelLine((v >> k) & 1 ? rows.high : rows.low, width, x0, p, yellow);
    }
}

// For the rows between channel k's levels, the ground orange in the columns of its samples that
// differ from the reference, before the traces go on top. Each column is written once, a run of
// ground or of marks at a time: a test per pixel cost as much again as the rest of the channel's
// drawing, and a whole row of ground first as much as the marks.
void MarkedGround(Row& row, const Lines& image, const WaveformView& view, const DrawnRange& range, int k, Sides sides)
{
    const std::uint32_t black = platform::Opaque(platform::Black), orange = platform::Opaque(platform::Orange);
    const int width = image.Width();
    int x = 0; // columns before x are written
    for (const capture::DifferingRange& run : (*view.differences)[std::size_t(k)]) {
        const int first = std::max(run.First, range.first), last = std::min(run.Last, range.last);
        if (first > last)
            continue;
        const int from = range.Column(view, first);
        const int to = std::min(range.Column(view, last) + view.pixelsPerSample, width);
        if (from >= to)
            continue;
        FillRow(row.data() + x, from - x, black);
        FillRow(row.data() + from, to - from, orange);
        x = to;
    }
    FillRow(row.data() + x, width - x, black);
    if (sides == Sides::Framed) // the outline stays silver over the marks
        row[0] = row[std::size_t(width - 1)] = platform::Opaque(platform::Silver);
}

// In a row between channel k's levels, drawn down its columns, the ground in the columns of its
// samples that differ from the reference; the trace's edges stay on top.
void MarkDifferences(std::uint32_t* line, int width, const WaveformView& view, const DrawnRange& range, int k)
{
    const std::uint32_t black = platform::Opaque(platform::Black), orange = platform::Opaque(platform::Orange);
    for (const capture::DifferingRange& run : (*view.differences)[std::size_t(k)]) {
        const int first = std::max(run.First, range.first), last = std::min(run.Last, range.last);
        if (first > last)
            continue;
        const int to = std::min(range.Column(view, last) + view.pixelsPerSample, width);
        for (int x = range.Column(view, first); x < to; ++x)
            if (line[x] == black)
                line[x] = orange;
    }
}

void DrawDigital(const Lines& image, const WaveformView& view, const DrawnRange& range, Sides sides)
{
    const Row ground = GroundRow(image.Width(), sides);
    const int p = view.pixelsPerSample;
    GroundEdgeRows(image, display::DigitalHeight);
    // A channel's rows are built here, where they stay in the cache, and then copied out.
    Row edges, levels[2]; // between the levels only the edges and the marks show; levels[b] is bit b's row
    // Only the normal zoom draws from the bits.
    const LevelBits bits(view.samples, range.first,
                         p == display::PixelsPerSample(false) ? range.last : range.first - 1);
    int y = 1;
    for (int k = 0; k < capture::ChannelCount; ++k) {
        const int high = DigitalLevel(0xFF, k), low = DigitalLevel(0x00, k);
        image.FillGround(y, high, sides);
        y = high;
        // With marks the row between the levels is its own ground: the edges go onto the marks.
        if (view.differences)
            MarkedGround(edges, image, view, range, k, sides);
        const Row& edgeGround = view.differences ? edges : ground;
        const ChannelRows rows{edges.data(), levels[0].data(), levels[1].data(), ground.data(), edgeGround.data()};
        switch (p) {
        case display::PixelsPerSample(false):
            DrawChannel<display::PixelsPerSample(false)>(rows, view, range, bits, k, image.Width());
            break;
        case display::PixelsPerSample(true):
            DrawChannel<display::PixelsPerSample(true)>(rows, view, range, bits, k, image.Width());
            break;
        default: DrawChannel<0>(rows, view, range, bits, k, image.Width()); break;
        }
        image.Copy(y++, levels[1]);
        for (; y < low; ++y)
            image.Copy(y, edges);
        image.Copy(y++, levels[0]);
    }
    image.FillGround(y, display::DigitalHeight - 1, sides);
}

void DrawAnalog(const Lines& image, const WaveformView& view, const DrawnRange& range, Sides sides)
{
    const Row ground = GroundRow(image.Width(), sides);
    const std::uint32_t fuchsia = platform::Opaque(platform::Fuchsia);
    const int p = view.pixelsPerSample;
    GroundEdgeRows(image, display::AnalogHeight);

    // Each edge is a column from one level to the other: it starts on one row and ends on
    // another; each level line lies on one row. Lists of them by row, as linked lists in arrays.
    constexpr int Levels = AnalogLevel(0) + 1;
    std::array<int, Levels> startsAt, endsAt, linesAt;
    startsAt.fill(-1);
    endsAt.fill(-1);
    linesAt.fill(-1);
    std::array<int, display::DrawWidth> nextStart, nextEnd, nextLine; // read only where written
    for (int c = range.first; c <= range.last; ++c) {
        const int from = AnalogLevel(Previous(view.samples, c)), to = AnalogLevel(view.samples[std::size_t(c)]);
        const auto i = c - range.first;
        nextLine[std::size_t(i)] = std::exchange(linesAt[std::size_t(to)], i);
        if (from == to)
            continue;
        nextStart[std::size_t(i)] = std::exchange(startsAt[std::size_t(std::min(from, to))], i);
        nextEnd[std::size_t(i)] = std::exchange(endsAt[std::size_t(std::max(from, to))], i);
    }
    const auto column = [&](int i) { return range.Column(view, range.first + i); };

    // A view that starts before the capture reaches its first sample along that sample's level.
    const int firstInCapture = std::max(view.start, 0);
    const bool anyInCapture = firstInCapture <= std::min(view.end, capture::SampleCount - 1);
    const int leadRow = anyInCapture ? AnalogLevel(view.samples[std::size_t(firstInCapture)]) : -1;
    const int leadEnd = ColumnOfSample(view.start, p, firstInCapture) - 1;

    Row row; // the ground with the columns of the edges that cross the current row
    image.Reset(row, ground);
    int y = 1;
    for (; y < Levels; ++y) {
        for (int i = startsAt[std::size_t(y)]; i >= 0; i = nextStart[std::size_t(i)])
            row[std::size_t(column(i))] = fuchsia;
        image.Copy(y, row);
        std::uint32_t* line = image[y];
        for (int i = linesAt[std::size_t(y)]; i >= 0; i = nextLine[std::size_t(i)])
            LevelLine(line, image.Width(), column(i), p, fuchsia);
        if (y == leadRow)
            Run(line, image.Width(), 0, leadEnd, fuchsia);
        for (int i = endsAt[std::size_t(y)]; i >= 0; i = nextEnd[std::size_t(i)])
            row[std::size_t(column(i))] = ground[std::size_t(column(i))];
    }
    image.FillGround(y, display::AnalogHeight - 1, sides);
}

// A strip of a few samples, as a scroll step brings in, is drawn down its columns instead: for
// so few pixels a row, ready rows cost more to build and copy than the pixels themselves.
constexpr int NarrowStrip = 8;

void NarrowGround(const Lines& image, int height, Sides sides)
{
    const int width = image.Width();
    for (int y = 0; y < height; ++y) {
        const bool edge = y == 0 || y == height - 1;
        std::uint32_t* line = image[y];
        std::fill_n(line, width, platform::Opaque(edge ? platform::Silver : platform::Black));
        if (sides == Sides::Framed)
            line[0] = line[width - 1] = platform::Opaque(platform::Silver);
    }
}

// From row from to row to, both included, in column x.
void Edge(const Lines& image, int x, int from, int to, std::uint32_t colour)
{
    for (int y = std::min(from, to); y <= std::max(from, to); ++y)
        image[y][x] = colour;
}

void DrawNarrowDigital(const Lines& image, const WaveformView& view, const DrawnRange& range, Sides sides)
{
    NarrowGround(image, display::DigitalHeight, sides);
    const std::uint32_t yellow = platform::Opaque(platform::Yellow);
    const int p = view.pixelsPerSample;
    for (int c = range.first, x0 = range.Column(view, c); c <= range.last; ++c, x0 += p) {
        const std::uint8_t v = view.samples[std::size_t(c)], before = Previous(view.samples, c);
        for (int k = 0; k < capture::ChannelCount; ++k) {
            if (((v ^ before) >> k) & 1)
                Edge(image, x0, DigitalLevel(before, k), DigitalLevel(v, k), yellow);
            LevelLine(image[DigitalLevel(v, k)], image.Width(), x0, p, yellow);
        }
    }
    if (view.differences)
        for (int k = 0; k < capture::ChannelCount; ++k)
            for (int y = DigitalLevel(0xFF, k) + 1; y < DigitalLevel(0x00, k); ++y)
                MarkDifferences(image[y], image.Width(), view, range, k);
}

void DrawNarrowAnalog(const Lines& image, const WaveformView& view, const DrawnRange& range, Sides sides)
{
    NarrowGround(image, display::AnalogHeight, sides);
    const std::uint32_t fuchsia = platform::Opaque(platform::Fuchsia);
    const int p = view.pixelsPerSample;
    for (int c = range.first, x0 = range.Column(view, c); c <= range.last; ++c, x0 += p) {
        const int to = AnalogLevel(view.samples[std::size_t(c)]);
        Edge(image, x0, AnalogLevel(Previous(view.samples, c)), to, fuchsia);
        LevelLine(image[to], image.Width(), x0, p, fuchsia);
    }
}

// Narrow strips inside the capture only: a view reaching before it has a lead-in to draw.
bool Narrow(const Lines& image, const WaveformView& span)
{
    return image.Width() <= NarrowStrip && span.start >= 0;
}

} // namespace

void DrawDigitalTraces(QImage& digital, const WaveformView& span, Sides sides)
{
    Q_ASSERT(digital.height() == display::DigitalHeight && span.pixelsPerSample >= 1);
    const Lines lines(digital);
    const DrawnRange range(span, lines.Width());
    if (Narrow(lines, span))
        DrawNarrowDigital(lines, span, range, sides);
    else
        DrawDigital(lines, span, range, sides);
}

void DrawAnalogTraces(QImage& analog, const WaveformView& span, Sides sides)
{
    Q_ASSERT(analog.height() == display::AnalogHeight && span.pixelsPerSample >= 1);
    const Lines lines(analog);
    const DrawnRange range(span, lines.Width());
    if (Narrow(lines, span))
        DrawNarrowAnalog(lines, span, range, sides);
    else
        DrawAnalog(lines, span, range, sides);
}

} // namespace display
