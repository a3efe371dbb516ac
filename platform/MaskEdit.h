// A masked edit of eight digit positions that reports gaining and losing the focus.
#pragma once

#include <QLineEdit>

namespace platform {

class MaskEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit MaskEdit(QWidget* parent);

signals:
    void Entered();
    void Exited();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace platform
