// SPDX-License-Identifier: GPL-3.0-or-later
// A scroll bar that repaints only where its slider was and is when the value moves.
#pragma once

#include <QScrollBar>

namespace platform {

class ScrollBar : public QScrollBar {
    Q_OBJECT

public:
    ScrollBar(Qt::Orientation orientation, QWidget* parent);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect SliderRect() const;
    bool AtAnEnd() const { return value() == minimum() || value() == maximum(); }

    QRect shownSlider_; // where the last paint put the slider
    bool shownAtAnEnd_ = true;
};

} // namespace platform
