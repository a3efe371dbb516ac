// SPDX-License-Identifier: GPL-3.0-or-later
// A group box that skips its paint where it draws nothing: the fields inside it change often,
// and each of their repaints would otherwise run the group's whole frame drawing underneath.
#pragma once

#include <QGroupBox>

namespace platform {

class FramedGroup : public QGroupBox {
    Q_OBJECT

public:
    FramedGroup(const QString& title, QWidget* parent);

    // Inside the frame and below the caption, where a group without a background of its own
    // leaves the pixels as they are.
    QRect Blank() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace platform
