// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/PromptAnswer.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QInputDialog>
#include <QTest>
#include <QTimer>

namespace testsupport {
namespace {

void CloseModals()
{
    while (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        dialog->reject();
}

void PollForModal(std::function<void(QWidget*)> act, QDeadlineTimer deadline)
{
    QTimer::singleShot(5, [act = std::move(act), deadline]() mutable {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            act(modal);
            // A check that failed inside act left the dialog open: close it, so the test ends
            // with that failure now instead of at the time-out.
            if (QTest::currentTestFailed())
                CloseModals();
            return;
        }
        if (!deadline.hasExpired())
            PollForModal(std::move(act), deadline);
    });
}

} // namespace

void OnNextModal(std::function<void(QWidget*)> act)
{
    PollForModal(std::move(act), QDeadlineTimer(60000));
}

void AcceptPrompt(const QString& text)
{
    OnNextModal([text](QWidget* modal) {
        auto* prompt = qobject_cast<QInputDialog*>(modal);
        if (!prompt)
            return;
        prompt->setTextValue(text);
        prompt->accept();
    });
}

void CancelPrompt()
{
    OnNextModal([](QWidget* modal) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    });
}

} // namespace testsupport
