// SPDX-License-Identifier: GPL-3.0-or-later
// The status lamp: a filled circle with a 2-pixel black outline.
#pragma once

#include "platform/Colours.h"

#include <QColor>
#include <QWidget>

namespace platform {

class Shape : public QWidget {
    Q_OBJECT

public:
    explicit Shape(QWidget* parent);

    QColor BrushColor() const { return brush_; }
    // Changes the fill and repaints the lamp at once.
    void SetBrushColor(QColor colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor brush_{Olive};
};

} // namespace platform
