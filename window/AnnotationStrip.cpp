// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/AnnotationStrip.h"

#include "display/ViewGeometry.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace window {

namespace {

// A small diamond on the annotation's column, its short text to the right.
void PaintMark(QPainter& painter, const StripBox& box, const QRect& area, const QColor& fill)
{
    const int middle = area.center().y();
    const int half = StripMarkHalfWidth;
    const QPoint diamond[] = {{box.mark, middle - half - 1},
                              {box.mark + half, middle},
                              {box.mark, middle + half + 1},
                              {box.mark - half, middle}};
    painter.setPen(fill.darker(200));
    // The line runs the full height of the row, so the exact column stays visible above and below
    // the diamond.
    painter.drawLine(box.mark, area.top(), box.mark, area.bottom());
    painter.setBrush(fill.darker(130));
    painter.drawPolygon(diamond, 4);
    // PaintBox may draw the frame of a chosen box next, and a brush left set would fill that frame
    // over the mark.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::black);
    painter.drawText(QRect(box.mark + half + 3, area.top(), area.right() - box.mark, area.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, box.text);
}

} // namespace

void AnnotationStrip::PaintBox(QPainter& painter, const StripBox& box, bool chosen) const
{
    // One pixel is left free above and below, so boxes in neighbouring rows stay two pixels apart.
    const QRect area(box.left, box.row * RowHeight + 1, box.right - box.left, RowHeight - 2);
    // An error is plain red text without box or mark, and it returns before the frame for a chosen
    // annotation.
    if (box.error) {
        painter.setPen(Qt::red);
        painter.drawText(area.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, box.text);
        return;
    }
    const QColor fill = ClassColour(box.annotationClass);
    if (box.mark >= 0) {
        PaintMark(painter, box, area, fill);
    } else {
        painter.fillRect(area, fill);
        painter.setPen(fill.darker(160));
        // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so both
        // are reduced to stay inside the area.
        painter.drawRect(area.adjusted(0, 0, -1, -1));
        painter.setPen(Qt::black);
        painter.drawText(area, Qt::AlignCenter, box.text);
    }
    if (chosen) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRect(area.adjusted(1, 0, -1, -1));
    }
}

// Class 0 gets hue 0, class 1 gets 67, and class 6 gets 402 % 360 = 42. As 67 and 360 share no
// factor, hues repeat only after 360 classes.
QColor ClassColour(int annotationClass)
{
    // Neighbouring classes get hues far apart.
    return QColor::fromHsv(annotationClass * 67 % 360, 70, 245);
}

AnnotationStrip::AnnotationStrip(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AnnotationStrip"));
    setFixedSize(display::DrawWidth + LabelWidth, RowHeight);
    // Qt then does not clear the background, so paintEvent must cover the whole widget itself; its
    // two fills do.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void AnnotationStrip::SetResult(const decode::DecodeResult& result, const decode::InstanceNameList& names)
{
    Result = result;
    // Annotation numbers belong to one result, so the old choice would mean nothing in the new
    // one.
    ChosenAnnotation = -1;
    RowList = decode::StripRows(Result, names);
    // An empty result still keeps the height of one row.
    setFixedHeight(std::max<int>(1, int(RowList.size())) * RowHeight);
    Relayout();
}

void AnnotationStrip::SetView(int viewStart, int pixelsPerSample)
{
    if (viewStart == ViewStart && pixelsPerSample == PixelsPerSample)
        return;
    ViewStart = viewStart;
    PixelsPerSample = pixelsPerSample;
    Relayout();
}

// Emits no signal, so a listener to AnnotationClicked can call it without a loop. The boxes do not
// depend on the choice, so a repaint is enough.
void AnnotationStrip::SetChosen(int annotation)
{
    if (annotation == ChosenAnnotation)
        return;
    ChosenAnnotation = annotation;
    update();
}

// The widget itself is as tall as all its rows; this is the height to show, from one row up to
// ShownRowLimit.
int AnnotationStrip::ShownHeight() const
{
    return std::clamp(int(RowList.size()), 1, ShownRowLimit) * RowHeight;
}

// The choice is set before the signal goes out. A box with a negative annotation cannot be
// clicked, and a click that hits no box leaves the choice as it is.
void AnnotationStrip::mousePressEvent(QMouseEvent* event)
{
    // The last drawn lies on top.
    const QPoint at = event->position().toPoint();
    for (auto box = BoxList.rbegin(); box != BoxList.rend(); ++box)
        if (box->annotation >= 0 && at.y() / RowHeight == box->row && at.x() >= box->left && at.x() < box->right) {
            SetChosen(box->annotation);
            emit AnnotationClicked(box->annotation);
            return;
        }
}

// Must run after each change of the result, rows, view start or scale, because painting and clicks
// both use BoxList. Text is measured in the widget's own font, and the label column is left out of
// the width.
void AnnotationStrip::Relayout()
{
    const QFontMetrics metrics = fontMetrics();
    BoxList = LayoutStrip(Result, RowList, ViewStart, PixelsPerSample, display::DrawWidth,
                          [&](const QString& text) { return metrics.horizontalAdvance(text); });
    update();
}

void AnnotationStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(display::DrawWidth, 0, LabelWidth, height(), palette().color(QPalette::Window));
    // Marks last, on top of the boxes they sit on.
    for (const bool marks : {false, true})
        for (const StripBox& box : BoxList)
            if ((box.mark >= 0) == marks)
                PaintBox(painter, box, box.annotation == ChosenAnnotation);
    painter.setPen(palette().color(QPalette::WindowText));
    // The row index gives the same vertical position as in PaintBox, so each label stands level
    // with its boxes.
    for (std::size_t r = 0; r < RowList.size(); ++r)
        painter.drawText(QRect(display::DrawWidth + 6, int(r) * RowHeight, LabelWidth - 6, RowHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, RowList[r].label);
}

} // namespace window
