// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/window/MaskFieldWindow.h"

#include "platform/MaskEdit.h"
#include "tests/support/PromptAnswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace testwindow {

// Drives the trigger-mask field with QTest clicks and keys, while an event filter on the whole
// application notes message boxes and answers them. The spies and the filter are attached once the
// form is shown, so they record only what happens from then on.
MaskFieldWindow::MaskFieldWindow(const QString& portText)
{
    testsupport::AcceptPrompt(portText);
    form_ = std::make_unique<TForm1>();
    form_->show();
    form_->activateWindow();
    entered_ = std::make_unique<QSignalSpy>(form_->TriggerMask, &platform::MaskEdit::Entered);
    exited_ = std::make_unique<QSignalSpy>(form_->TriggerMask, &platform::MaskEdit::Exited);

    qApp->installEventFilter(this);
}

MaskFieldWindow::~MaskFieldWindow()
{
    // Removed first, so no event reaches this object while its members go; the spies go before the
    // form whose field they watch.
    qApp->removeEventFilter(this);
    entered_.reset();
    exited_.reset();
}

bool MaskFieldWindow::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (box && event->type() == QEvent::Show) {
        boxes_.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
        // Answered from the box's own loop, once it runs.
        QTimer::singleShot(0, box, [box] {
            // A box without an OK button is rejected, so it cannot hold up the test.
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
        });
    }
    // False lets the event go on to its receiver.
    return false;
}

void MaskFieldWindow::EnterField(int position)
{
    // The click itself moves the cursor, so the position is set after it.
    QTest::mouseClick(form_->TriggerMask, Qt::LeftButton, {}, QPoint(4, form_->TriggerMask->height() / 2));
    QVERIFY(form_->TriggerMask->hasFocus());
    form_->TriggerMask->setCursorPosition(position);
}

void MaskFieldWindow::LeaveField()
{
    QTest::mouseClick(form_->SRStart, Qt::LeftButton);
}

void MaskFieldWindow::Type(const QString& keys)
{
    QTest::keyClicks(form_->TriggerMask, keys);
}

void MaskFieldWindow::Key(Qt::Key key)
{
    QTest::keyClick(form_->TriggerMask, key);
}

} // namespace testwindow
