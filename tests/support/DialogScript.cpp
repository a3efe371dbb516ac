// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/DialogScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace testsupport {
namespace {

void RejectDialog(QWidget* widget)
{
    if (auto* dialog = qobject_cast<QDialog*>(widget))
        dialog->reject();
}

// The file dialog's name field, after picking the name filter (when given). selectFile() leaves
// the field alone while it has the focus, so answers go through the field itself.
QLineEdit* NameField(QWidget* widget, const QString& nameFilter)
{
    auto* dialog = qobject_cast<QFileDialog*>(widget);
    auto* edit = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
    if (!edit) {
        qWarning() << "expected a file dialog with a name field, got" << widget;
        RejectDialog(widget);
        return nullptr;
    }
    if (!nameFilter.isEmpty())
        dialog->selectNameFilter(nameFilter);
    return edit;
}

} // namespace

DialogScript::DialogScript(QList<DialogAnswer> answers) : answers_(std::move(answers)) {}

DialogScript::~DialogScript() = default;

void DialogScript::Run(const std::function<void()>& action)
{
    context_ = std::make_unique<QObject>();
    Poll();
    action();
    context_.reset(); // drops the pending poll
}

void DialogScript::Poll()
{
    // A fresh single shot each time, so that a dialog opened from within an answer is seen too.
    QTimer::singleShot(5, context_.get(), [this] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == last_) {
            Poll();
            return;
        }
        last_ = modal;
        Poll();
        if (answers_.isEmpty()) {
            ++unexpected_;
            RejectDialog(modal);
            return;
        }
        answers_.takeFirst()(modal);
    });
}

DialogAnswer ChooseFile(const QString& path, const QString& nameFilter)
{
    return [path, nameFilter](QWidget* widget) {
        if (QLineEdit* edit = NameField(widget, nameFilter)) {
            edit->setText(path);
            static_cast<QDialog*>(widget)->accept(); // QFileDialog's own accept is protected
        }
    };
}

DialogAnswer TypeFileName(const QString& name, const QString& nameFilter)
{
    return [name, nameFilter](QWidget* widget) {
        if (QLineEdit* edit = NameField(widget, nameFilter)) {
            // Typing into a field without the focus leaves list entries that matched a part of
            // the name selected, and the dialog then opens such a folder instead of accepting.
            widget->activateWindow();
            edit->setFocus();
            if (!QTest::qWaitFor([edit] { return edit->hasFocus(); }, 5000))
                qWarning() << "the file dialog's name field did not get the focus";
            edit->clear();
            QTest::keyClicks(edit, name);
            QTest::keyClick(edit, Qt::Key_Return);
        }
    };
}

DialogAnswer Cancel()
{
    return RejectDialog;
}

DialogAnswer ReadBox(BoxSeen& seen, QMessageBox::StandardButton press)
{
    return [&seen, press](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (!box) {
            qWarning() << "expected a message box, got" << widget;
            RejectDialog(widget);
            return;
        }
        seen = {true, box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
        if (QAbstractButton* button = box->button(press))
            button->click();
        else
            box->reject();
    };
}

} // namespace testsupport
