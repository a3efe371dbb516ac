// SPDX-License-Identifier: GPL-3.0-or-later
// A panel that skips its paint inside its frame, where it draws nothing: the read-out fields on
// it change on every scroll step, and each of their repaints would run the frame drawing again.
#pragma once

#include <QFrame>

namespace platform {

class FramedPanel : public QFrame {
    Q_OBJECT

public:
    explicit FramedPanel(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace platform
