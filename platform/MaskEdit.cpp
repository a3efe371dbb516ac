// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MaskEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace platform {
namespace {

constexpr QChar BlankChar = u'_';

// Switching to another window, or a menu popping up, is not leaving the field.
bool MovesWithinWindow(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// The click that took the focus from a field that then keeps it is lost: without this the
// widget clicked would still act on it (a real click's release comes before the focus is back).
class LostClick : public QObject {
public:
    explicit LostClick(QWidget* window) : QObject(window), window_(window) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
            type != QEvent::MouseButtonRelease)
            return false;
        const auto* widget = qobject_cast<QWidget*>(receiver);
        if (!widget || widget->window() != window_)
            return false;
        if (type == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
            deleteLater(); // the click is over
        return true;
    }

private:
    QWidget* window_;
};

} // namespace

MaskEdit::MaskEdit(QWidget* parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99999999;") + BlankChar);
}

int MaskEdit::FirstGap() const
{
    return int(displayText().indexOf(BlankChar));
}

bool MaskEdit::PassesOwnCheck() const
{
    return !isModified() || FirstGap() < 0;
}

bool MaskEdit::RunOwnCheck()
{
    if (PassesOwnCheck())
        return true;
    TakeFocusBack();
    ReportInvalidInput();
    return false;
}

void MaskEdit::ReportInvalidInput()
{
    setCursorPosition(FirstGap());
    QApplication::beep();
    QMessageBox::critical(window(), QApplication::applicationDisplayName(),
                          QStringLiteral("Ungültiger Eingabewert. Benutzen Sie die ESC-Taste, um die Änderungen "
                                         "rückgängig zu machen."));
    // Not every platform hands the activation back to the box's owner.
    window()->activateWindow();
}

void MaskEdit::TakeFocusBack()
{
    takingFocusBack_ = true;
    setFocus(Qt::OtherFocusReason);
    // If the window is not active the focus arrives later, as a window switch, which is ignored too.
    takingFocusBack_ = false;
}

void MaskEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (takingFocusBack_ || !MovesWithinWindow(event->reason()))
        return;
    entryText_ = displayText();
    setModified(false);
    emit Entered();
}

void MaskEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (!MovesWithinWindow(event->reason()))
        return;
    if (PassesOwnCheck()) {
        emit Exited();
        return;
    }
    // The focus is still on its way to the other widget: give it back once that has settled.
    QPointer<QObject> lostClick;
    if (event->reason() == Qt::MouseFocusReason)
        lostClick = new LostClick(window());
    QTimer::singleShot(0, this, [this, lostClick] {
        TakeFocusBack();
        ReportInvalidInput();
        delete lostClick.data(); // a release the box held back never comes
    });
}

void MaskEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        setText(entryText_);
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!PassesOwnCheck())
            ReportInvalidInput();
        event->accept();
        return;
    default: QLineEdit::keyPressEvent(event);
    }
}

} // namespace platform
