// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/platform/ScrollBarStage.h"

#include "platform/ScrollBar.h"
#include "tests/support/X11Window.h"

#include <QEnterEvent>
#include <QScreen>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWindow>

namespace testbar {

namespace {

// Puts one scroll bar into a window and drives it with mouse events sent to that window, so that
// Qt itself finds the widget under the pointer. Callers give points in the bar's coordinates, and
// InWindow converts them for the events. RectOf and CentreOf tell where the parts of the bar are.
// Call Show before using the mouse, as the events go to the native window's handle.
QWindow* WindowOf(QWidget& widget)
{
    return widget.window()->windowHandle();
}

QPoint InWindow(QScrollBar& bar, QPoint where)
{
    return bar.mapTo(bar.window(), where);
}

} // namespace

Stage::Stage(Kind kind, int maximum)
    : focusFirst_(new QPushButton(QStringLiteral("OK"), &host_)),
      bar_(kind == Kind::Ours ? new platform::ScrollBar(Qt::Horizontal, &host_)
                              : new QScrollBar(Qt::Horizontal, &host_))
{
    host_.setGeometry(40, 40, 1340, 24);
    focusFirst_->setGeometry(1300, 0, 40, 24);
    // The bar ends at x 48 + 1249 = 1297, just short of the button at 1300.
    bar_->setGeometry(BarGeometry);
    bar_->setRange(0, maximum);
    bar_->setSingleStep(1);
    bar_->setPageStep(1);
    bar_->setFocusPolicy(Qt::StrongFocus);
}

bool Stage::Show()
{
    host_.show();
    host_.activateWindow();
    return QTest::qWaitForWindowExposed(&host_) && QTest::qWaitForWindowActive(&host_);
}

QImage Stage::Shown()
{
    // Delivers a waiting repaint at once; otherwise the picture could still show the bar as it was
    // before the last change.
    QCoreApplication::sendPostedEvents(&host_, QEvent::UpdateRequest);
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return testsupport::ServerImage(&host_, BarGeometry);
    return host_.screen()
        ->grabWindow(host_.winId(), BarGeometry.x(), BarGeometry.y(), BarGeometry.width(), BarGeometry.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QRect RectOf(const QScrollBar& bar, QStyle::SubControl part, int value)
{
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = bar.orientation();
    // initFrom fills in only what is common to widgets, so the direction and the slider values are
    // set by hand.
    option.state |= QStyle::State_Horizontal;
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    // Uses the value passed in, not the bar's own, so a position can be asked for without moving
    // the bar.
    option.sliderPosition = option.sliderValue = value;
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar);
}

QPoint CentreOf(const QScrollBar& bar, QStyle::SubControl part)
{
    return RectOf(bar, part, bar.value()).center();
}

void MoveTo(QScrollBar& bar, QPoint where)
{
    const QPoint inWindow = InWindow(bar, where);
    // Sent only when the pointer is not in the window yet, so further moves do not count as
    // entering again.
    if (!bar.window()->underMouse()) {
        QEnterEvent enter(inWindow, inWindow, bar.window()->mapToGlobal(inWindow));
        QCoreApplication::sendEvent(WindowOf(bar), &enter);
    }
    QTest::mouseMove(WindowOf(bar), inWindow);
}

void Press(QScrollBar& bar, QPoint where)
{
    MoveTo(bar, where);
    QTest::mousePress(WindowOf(bar), Qt::LeftButton, {}, InWindow(bar, where));
}

void Release(QScrollBar& bar, QPoint where)
{
    QTest::mouseRelease(WindowOf(bar), Qt::LeftButton, {}, InWindow(bar, where));
}

void MoveAndRelease(QScrollBar& bar, QPoint where)
{
    const QPoint inWindow = InWindow(bar, where);
    const QPointF global = bar.window()->mapToGlobal(inWindow);
    // Goes past QTest's mouse functions, which process events and could let a repaint in between
    // the move and the release.
    qt_handleMouseEvent(WindowOf(bar), inWindow, global, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove, {},
                        QTest::lastMouseTimestamp);
    // QTest keeps its own record of held buttons. Without this, later moves would still report the
    // left button as down.
    QTestPrivate::qtestMouseButtons.setFlag(Qt::LeftButton, false);
    qt_handleMouseEvent(WindowOf(bar), inWindow, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, {},
                        QTest::lastMouseTimestamp);
    // Moves QTest's clock on, so that the next press is not taken for a double click.
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
}

} // namespace testbar
