// SPDX-License-Identifier: GPL-3.0-or-later
// A masked edit of eight digit positions: it checks its own text when left, restores it on Esc,
// and reports gaining and losing the focus.
#pragma once

#include <QLineEdit>

namespace platform {

class MaskEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit MaskEdit(QWidget* parent);

    // The field's own check as leaving it runs it, for a control that takes no focus: on failure
    // the error shows and the focus stays in the field (or comes back to it).
    bool RunOwnCheck();

signals:
    // Focus gained or lost by moving within the window; not emitted when the window itself is
    // switched, nor when the field takes the focus back after its own check failed.
    void Entered();
    // Only emitted for a text that passed the field's own check.
    void Exited();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Position of the first empty place, or -1 when all eight are filled.
    int FirstGap() const;
    // The field's own check: an edited text must have every place filled.
    bool PassesOwnCheck() const;
    void ReportInvalidInput();
    void TakeFocusBack();

    QString entryText_;
    bool takingFocusBack_ = false;
};

} // namespace platform
