// SPDX-License-Identifier: GPL-3.0-or-later
// A scroll bar whose value steps repaint only the old and the new slider, or nothing where the
// slider stays on the same pixels; the bar is drawn from pieces kept per look (ScrollBarStyle).
#pragma once

#include <QScrollBar>

namespace platform {

class ScrollBarStyle;

class ScrollBar : public QScrollBar {
    Q_OBJECT

public:
    ScrollBar(Qt::Orientation orientation, QWidget* parent);

protected:
    bool event(QEvent* event) override;
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect SliderRect() const;
    bool Between() const { return value() > minimum() && value() < maximum(); }

    ScrollBarStyle* style_;
    QRect shownSlider_; // where the last paint put the slider
    bool shownBetween_ = false;
    // The whole bar shows one look: painted whole since the last event that may change its look.
    bool oneLook_ = false;
};

} // namespace platform
