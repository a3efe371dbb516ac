// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/Windows.h"

#include "tests/support/PromptAnswer.h"

#include <QTest>

namespace testsupport {

std::unique_ptr<TForm1> OpenDisconnectedWindow()
{
    AcceptPrompt(QStringLiteral("COM99:19200,N,8,1"));
    auto form = std::make_unique<TForm1>();
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        return nullptr;
    return form;
}

} // namespace testsupport
