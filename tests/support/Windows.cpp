// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/Windows.h"

#include "tests/support/PromptAnswer.h"

#include <QTest>

namespace testsupport {

// Opens a main window for tests: the environment switch and the prompt's answer are both in place
// before the form is constructed, and the form is handed on only once exposed.
void KeepNothingUnlessAsked()
{
    if (!qEnvironmentVariableIsSet("QUELVARIN_KEEP"))
        qputenv("QUELVARIN_KEEP", "0");
}

std::unique_ptr<TForm1> OpenDisconnectedWindow()
{
    KeepNothingUnlessAsked();
    AcceptPrompt(QStringLiteral("COM99:19200,N,8,1"));
    auto form = std::make_unique<TForm1>();
    form->show();
    // On a timeout the unique_ptr destroys the form again.
    if (!QTest::qWaitForWindowExposed(form.get()))
        return nullptr;
    return form;
}

void EditRecording(TForm1& form, const std::function<void(capture::Recording&)>& change)
{
    capture::Recording recording = form.Capture.Whole();
    change(recording);
    form.Capture.SetRecording(recording);
}

} // namespace testsupport
