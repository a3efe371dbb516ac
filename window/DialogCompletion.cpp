// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/DialogCompletion.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QFileDialog>

namespace window {
namespace {

// Keeps completion popups from staying on screen after their file dialog has closed.
// EndCompletionWithDialog hides them when the dialog finishes and installs this filter on each
// popup, which hides one that shows later while the dialog is not visible. The filter is the
// dialog's child, so its dialog pointer stays valid as long as it runs.
class ClosedDialogPopupFilter : public QObject {
public:
    explicit ClosedDialogPopupFilter(QFileDialog* dialog) : QObject(dialog), dialog_(dialog) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The show is under way and cannot be undone here; the hide follows before any input.
        if (event->type() == QEvent::Show && !dialog_->isVisible())
            QMetaObject::invokeMethod(static_cast<QWidget*>(watched), &QWidget::hide, Qt::QueuedConnection);
        // The event is only watched, never swallowed, so the popup works as usual while the dialog
        // is open.
        return false;
    }

private:
    QFileDialog* dialog_;
};

} // namespace

void EndCompletionWithDialog(QFileDialog* dialog)
{
    auto* filter = new ClosedDialogPopupFilter(dialog);
    // Collected once, so the dialog must already have its completers when this is called.
    const QList<QCompleter*> completers = dialog->findChildren<QCompleter*>();
    for (QCompleter* completer : completers)
        completer->popup()->installEventFilter(filter);
    QObject::connect(dialog, &QDialog::finished, dialog, [completers] {
        for (QCompleter* completer : completers)
            completer->popup()->hide();
    });
}

} // namespace window
