// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/AnnotationStrip.h"

#include "display/ViewGeometry.h"

#include <QPainter>

namespace window {

QColor ClassColour(int annotationClass)
{
    // Neighbouring classes get hues far apart.
    return QColor::fromHsv(annotationClass * 67 % 360, 70, 245);
}

AnnotationStrip::AnnotationStrip(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AnnotationStrip"));
    setFixedSize(display::DrawWidth + LabelWidth, RowHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void AnnotationStrip::SetResult(const decode::DecodeResult& result)
{
    Result = result;
    RowList = decode::StripRows(Result);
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
    for (const StripBox& box : BoxList) {
        const QRect area(box.left, box.row * RowHeight + 1, box.right - box.left, RowHeight - 2);
        if (box.error) {
            painter.setPen(Qt::red);
            painter.drawText(area.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, box.text);
            continue;
        }
        painter.fillRect(area, ClassColour(box.annotationClass));
        painter.setPen(ClassColour(box.annotationClass).darker(160));
        painter.drawRect(area.adjusted(0, 0, -1, -1));
        painter.setPen(Qt::black);
        painter.drawText(area, Qt::AlignCenter, box.text);
    }
    painter.setPen(palette().color(QPalette::WindowText));
    for (std::size_t r = 0; r < RowList.size(); ++r)
        painter.drawText(QRect(display::DrawWidth + 6, int(r) * RowHeight, LabelWidth - 6, RowHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, RowList[r].label);
}

} // namespace window
