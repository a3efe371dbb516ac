// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/CaptureOverview.h"

#include "capture/ViewSpan.h"
#include "display/Overview.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace window {
namespace {

// Draws the whole capture into an image once and, on each paint, lays a tinted frame over the part
// the view covers. Mouse and keys keep no state here: they set the view start on the shared
// capture, and Follow repaints when that capture reports a change. The image is rebuilt only for
// new samples, so scrolling and zooming cost a repaint and no more.
constexpr int FrameWidth = 1; // around the picture, where the view's frame may reach

} // namespace

CaptureOverview::CaptureOverview(capture::ShownCapture& shown, int width, QWidget* parent)
    : QWidget(parent), Capture(shown), Drawn(display::OverviewPicture(shown.Samples(), width))
{
    setObjectName(QStringLiteral("Overview"));
    // The width never changes after this, so width() also gives the picture's width when columns
    // are turned into samples and back.
    setFixedSize(width, Drawn.height() + 2 * FrameWidth);
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(QStringLiteral("Die ganze Aufnahme: Klicken oder Ziehen verschiebt die Ansicht"));
    // Qt no longer clears the background, so paintEvent has to fill the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&Capture, &capture::ShownCapture::Changed, this, &CaptureOverview::Follow);
}

void CaptureOverview::Follow(capture::ShownCapture::Changes what)
{
    using Change = capture::ShownCapture::Change;
    if (what & Change::Samples)
        Drawn = display::OverviewPicture(Capture.Samples(), width());
    if (what & (capture::ShownCapture::Changes(Change::Samples) | Change::View | Change::Zoom))
        update();
}

void CaptureOverview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(0, FrameWidth, Drawn);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        // A one-pixel pen draws one column and one row beyond the rectangle's size, hence the -1.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    const display::OverviewSpan span = display::OverviewViewSpan(Capture.ViewStart(), Capture.Zoom(), width());
    const QColor frame = palette().color(QPalette::Highlight);
    QColor shade = frame;
    shade.setAlpha(50);
    const QRect view(span.left, 0, span.right - span.left, height());
    painter.fillRect(view, shade);
    painter.setPen(frame);
    painter.drawRect(view.adjusted(0, 0, -1, -1));
}

void CaptureOverview::MoveViewTo(int x)
{
    Capture.SetViewStart(display::OverviewViewStartAt(x, Capture.Zoom(), width()));
}

void CaptureOverview::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        MoveViewTo(event->position().toPoint().x());
}

void CaptureOverview::mouseMoveEvent(QMouseEvent* event)
{
    // In a move event button() is always NoButton; the held buttons are in buttons().
    if (event->buttons() & Qt::LeftButton)
        MoveViewTo(event->position().toPoint().x());
}

void CaptureOverview::keyPressEvent(QKeyEvent* event)
{
    // A quarter of a view a step, a whole view with Bild auf/ab.
    const int quarter = capture::SamplesPerView(Capture.Zoom()) / 4;
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Left: step = -quarter; break;
    case Qt::Key_Right: step = quarter; break;
    case Qt::Key_PageUp: step = -4 * quarter; break;
    case Qt::Key_PageDown: step = 4 * quarter; break;
    // Other keys go to the base class, so that the parent can still get them.
    default: QWidget::keyPressEvent(event); return;
    }
    Capture.SetViewStart(Capture.ViewStart() + step);
}

} // namespace window
