// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/StripLayout.h"

#include "display/ViewGeometry.h"

#include <algorithm>

namespace window {
namespace {

// Turns annotations into pixel boxes for the stretch of samples in view, and picks the view and
// marker columns for a chosen annotation. LayoutStrip works in three passes: boxes and marks in
// the order of the annotations, then the texts of marks that a box would lie under, then the
// errors as full-width boxes at the end. The second pass needs the first one complete, because the
// box in the way may come after the mark. Columns stay 64 bits wide until they are clipped to the
// view, so far-off samples do not overflow an int.
constexpr int TextPadding = 4; // pixels left free inside a box

// The right edge counts the text in: a mark at x = 100 with a text 20 pixels wide covers 97 up to
// 127, as 100 + 3 + 1 + 2 + 20 = 126 and the edge is exclusive.
StripBox MarkBox(const decode::Annotation& a, int index, int row, int x, int width,
                 const std::function<int(const QString&)>& textWidth)
{
    const QString text = a.texts.isEmpty() ? QString() : a.texts.back();
    const int textRight = x + StripMarkHalfWidth + 1 + (text.isEmpty() ? 0 : TextPadding / 2 + textWidth(text));
    return {
        row, std::max(x - StripMarkHalfWidth, 0), std::min(textRight + 1, width), a.annotationClass, text, false, index,
        x};
}

} // namespace

std::vector<StripBox> LayoutStrip(const decode::DecodeResult& result, const std::vector<decode::StripRow>& rows,
                                  int viewStart, int pixelsPerSample, int width,
                                  const std::function<int(const QString&)>& textWidth)
{
    std::vector<StripBox> boxes;
    for (std::size_t index = 0; index < result.annotations.size(); ++index) {
        const decode::Annotation& a = result.annotations[index];
        const std::int64_t left = display::ColumnOfSample(viewStart, pixelsPerSample, a.start);
        if (a.start == a.end) {
            // A mark whose own column is out of view is dropped whole, even if its text would
            // reach in.
            if (left >= 0 && left < width)
                boxes.push_back(MarkBox(a, int(index), decode::StripRowIndex(rows, a.stack, a.layer, a.row), int(left),
                                        width, textWidth));
            continue;
        }
        // At least one column wide, so an annotation shorter than a pixel still shows. After the
        // clipping below this holds too, since boxes wholly outside are skipped first.
        const std::int64_t right = std::max(display::ColumnOfSample(viewStart, pixelsPerSample, a.end), left + 1);
        if (right <= 0 || left >= width)
            continue;
        StripBox box{decode::StripRowIndex(rows, a.stack, a.layer, a.row),
                     int(std::max<std::int64_t>(left, 0)),
                     int(std::min<std::int64_t>(right, width)),
                     a.annotationClass,
                     {},
                     false,
                     int(index)};
        // The first text that fits wins, measured against the clipped width: with 40 columns in
        // view a text may take 36, however long the annotation goes on outside.
        for (const QString& text : a.texts)
            if (textWidth(text) + TextPadding <= box.right - box.left) {
                box.text = text;
                break;
            }
        boxes.push_back(box);
    }
    // A mark's text only where no box of its row lies under it, else the mark alone.
    for (StripBox& mark : boxes) {
        if (mark.mark < 0 || mark.text.isEmpty())
            continue;
        const int textLeft = mark.mark + StripMarkHalfWidth + 1;
        // Only boxes count, not other marks. For a mark at 100 the text begins at 104: a box
        // ending at 104 leaves it, one ending at 105 removes it.
        if (std::any_of(boxes.begin(), boxes.end(), [&](const StripBox& b) {
                return b.mark < 0 && b.row == mark.row && b.left < mark.right && b.right > textLeft;
            })) {
            mark.text.clear();
            mark.right = std::min(textLeft, width);
        }
    }
    // An error is one line across the whole row.
    for (const decode::DecodeError& e : result.errors)
        boxes.push_back({decode::StripRowIndex(rows, e.stack, e.layer, 0), 0, width, 0, e.text, true});
    return boxes;
}

ViewChoice ViewForAnnotation(std::int64_t start, std::int64_t end, int viewStart, bool zoom)
{
    const int pixels = display::PixelsPerSample(zoom);
    int first = viewStart;
    // A start on the view's last sample still counts as in view. Near the end of the capture the
    // clamp stops the view before the start, and marker 1 then stands further right than column 0.
    if (start < viewStart || start > capture::ViewEndFor(viewStart, zoom))
        first = int(std::clamp<std::int64_t>(start, 0, capture::ScrollMaximum(zoom)));
    // With the view at 1000 and 4 pixels per sample, sample 1010 gives column 40; an end beyond
    // the view gives the last column.
    const auto column = [&](std::int64_t sample) {
        return int(std::clamp<std::int64_t>((sample - first) * pixels, 0, display::DrawWidth - 1));
    };
    return {first, column(start), column(end)};
}

} // namespace window
