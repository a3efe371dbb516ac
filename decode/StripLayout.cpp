// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/StripLayout.h"

#include "capture/ViewGeometry.h"
#include "decode/DecoderCatalog.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace decode {
namespace {

constexpr int TextPadding = 4; // pixels left free inside a box

using RowKey = std::tuple<int, int, int>;

// The description comes from the catalog; an uninstalled decoder, or a row without a description,
// falls back to the bare decoder name with no colon.
QString Label(const QString& decoder, int row)
{
    const DecoderInfo* info = FindDecoder(decoder);
    const QString name = info ? info->RowDescription(row) : QString();
    return name.isEmpty() ? decoder : decoder + QStringLiteral(": ") + name;
}

int RowIndex(const std::vector<StripRow>& rows, const RowKey& key)
{
    // The tie lists stack, layer and row in the order RowKey holds them; swapping two would match
    // the wrong row without a compile error.
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [&](const StripRow& r) { return std::tie(r.stack, r.layer, r.row) == key; });
    return found == rows.end() ? -1 : int(found - rows.begin());
}

} // namespace

std::vector<StripRow> StripRows(const DecodeResult& result)
{
    // A row that holds only an error is named by its decoder alone.
    std::map<RowKey, QString> labels;
    // emplace keeps the first label stored for a key, so annotations must go in before errors:
    // otherwise an error's bare decoder name would take row 0 from its described label.
    for (const Annotation& a : result.annotations)
        labels.emplace(RowKey{a.stack, a.layer, a.row}, Label(a.decoder, a.row));
    for (const DecodeError& e : result.errors)
        labels.emplace(RowKey{e.stack, e.layer, 0}, e.decoder);
    // The map iterates in key order, so rows come out sorted by stack, then layer, then row,
    // whatever order the annotations had.
    std::vector<StripRow> rows;
    for (const auto& [key, label] : labels)
        rows.push_back({std::get<0>(key), std::get<1>(key), std::get<2>(key), label});
    return rows;
}

std::vector<StripBox> LayoutStrip(const DecodeResult& result, const std::vector<StripRow>& rows, int viewStart,
                                  int pixelsPerSample, int width, const std::function<int(const QString&)>& textWidth)
{
    std::vector<StripBox> boxes;
    for (const Annotation& a : result.annotations) {
        // Columns count from the view's left edge. At 3 pixels per sample and viewStart 100, an
        // annotation from 102 to 110 spans columns 6 up to, not including, 30.
        const std::int64_t left = (a.start - viewStart) * pixelsPerSample;
        // An annotation of no length still gets one column.
        const std::int64_t right = std::max((a.end - viewStart) * pixelsPerSample, left + 1);
        if (right <= 0 || left >= width)
            continue;
        StripBox box{RowIndex(rows, {a.stack, a.layer, a.row}),
                     int(std::max<std::int64_t>(left, 0)),
                     int(std::min<std::int64_t>(right, width)),
                     a.annotationClass,
                     {},
                     false};
        // The first text that fits wins, so the order of texts is the order of preference. The
        // width tested is that of the clipped box: 30 visible columns take a text of up to 26
        // pixels, and if none fits the box stays without text.
        for (const QString& text : a.texts)
            if (textWidth(text) + TextPadding <= box.right - box.left) {
                box.text = text;
                break;
            }
        boxes.push_back(box);
    }
    // An error is one line across the whole row.
    for (const DecodeError& e : result.errors)
        boxes.push_back({RowIndex(rows, {e.stack, e.layer, 0}), 0, width, 0, e.text, true});
    return boxes;
}

ViewChoice ViewForAnnotation(std::int64_t start, std::int64_t end, int viewStart, bool zoom)
{
    const int pixels = capture::PixelsPerSample(zoom);
    // The view stays put while the annotation's start is visible; an end beyond the right edge
    // does not scroll it.
    int first = viewStart;
    if (start < viewStart || start > capture::ViewEndFor(viewStart, zoom))
        first = int(std::clamp<std::int64_t>(start, 0, capture::ScrollMaximum(zoom)));
    // Measures from first, so it must come after any scroll. The clamp is done in 64 bits before
    // narrowing, which pins an end outside the view to the edge column.
    const auto column = [&](std::int64_t sample) {
        return int(std::clamp<std::int64_t>((sample - first) * pixels, 0, capture::DrawWidth - 1));
    };
    return {first, column(start), column(end)};
}

} // namespace decode
