// SPDX-License-Identifier: GPL-3.0-or-later
// A shown window holding one scroll bar as the main window has it, either the window's own or a
// plain QScrollBar, and a mouse that reaches it through the window as the window system's does.
#pragma once

#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>

namespace testbar {

// As the main window places it, a little in from its parent's corner.
inline const QRect BarGeometry(48, 4, 1249, 16);

enum class Kind { Plain, Ours };

class Stage {
public:
    Stage(Kind kind, int maximum);

    // Shows and activates the window; false if either does not happen.
    bool Show();

    QScrollBar& Bar() { return *bar_; }
    QWidget& Window() { return host_; }

    // Runs the repaints that Qt has scheduled, then reads the bar back from the screen.
    QImage Shown();

private:
    QWidget host_;
    QPushButton* focusFirst_; // takes the focus when the window is activated, as the window's fields do
    QScrollBar* bar_;
};

// Where the bar's style puts a part of it at a value, and the middle of that part now.
QRect RectOf(const QScrollBar& bar, QStyle::SubControl part, int value);
QPoint CentreOf(const QScrollBar& bar, QStyle::SubControl part);

// The pointer enters the bar's window if it is not in it yet, and moves to a point of the bar.
void MoveTo(QScrollBar& bar, QPoint where);
void Press(QScrollBar& bar, QPoint where);
void Release(QScrollBar& bar, QPoint where);
// A move with the button held and its release, both handled before any repaint, as the window
// system may hand them over together.
void MoveAndRelease(QScrollBar& bar, QPoint where);

} // namespace testbar
