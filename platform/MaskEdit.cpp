#include "platform/MaskEdit.h"

#include <QFocusEvent>

namespace platform {

MaskEdit::MaskEdit(QWidget* parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99999999;_"));
}

void MaskEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    emit Entered();
}

void MaskEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    emit Exited();
}

} // namespace platform
