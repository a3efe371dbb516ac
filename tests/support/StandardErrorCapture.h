// SPDX-License-Identifier: GPL-3.0-or-later
// Standard error of what runs between its making and Text(), for the one-line reasons the
// program gives there.
#pragma once

#include <QByteArray>
#include <QTemporaryFile>

namespace testsupport {

class StandardErrorCapture {
public:
    StandardErrorCapture();
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;
    // Gives standard error back and returns what was written to it; call once.
    QByteArray Text();

private:
    QTemporaryFile file_;
    int saved_ = -1;
};

} // namespace testsupport
