// SPDX-License-Identifier: GPL-3.0-or-later
// A main window under test with its trigger-mask field at hand: entering, typing, leaving, and a
// note of every message box as it is shown (each answered with OK).
#pragma once

#include "window/Unit1.h"

#include <QList>
#include <QMessageBox>
#include <QSignalSpy>
#include <QString>

#include <memory>

namespace testwindow {

struct ShownBox {
    QString title;
    QString text;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
};

class MaskFieldWindow : public QObject {
public:
    // Answers the port prompt with portText and shows the window; tests wait for it to be active.
    explicit MaskFieldWindow(const QString& portText);
    ~MaskFieldWindow() override;

    TForm1& Form() { return *form_; }
    const QList<ShownBox>& Boxes() const { return boxes_; }
    QSignalSpy& Entered() { return *entered_; }
    QSignalSpy& Exited() { return *exited_; }

    // Clicks into the field, then puts the cursor at position.
    void EnterField(int position = 0);
    // Clicks the range field SRStart, which takes the focus from the field.
    void LeaveField();
    void Type(const QString& keys);
    void Key(Qt::Key key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<TForm1> form_;
    std::unique_ptr<QSignalSpy> entered_;
    std::unique_ptr<QSignalSpy> exited_;
    QList<ShownBox> boxes_;
};

} // namespace testwindow
