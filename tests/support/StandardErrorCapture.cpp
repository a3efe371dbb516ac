// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/StandardErrorCapture.h"

#include <cstdio>

#include <unistd.h>

namespace testsupport {

// Points the standard error descriptor at a temporary file until Text() restores it and reads the
// file.
StandardErrorCapture::StandardErrorCapture()
{
    file_.open();
    // Text buffered earlier must still reach the old target.
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    ::dup2(file_.handle(), STDERR_FILENO);
}

QByteArray StandardErrorCapture::Text()
{
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    file_.seek(0);
    return file_.readAll();
}

} // namespace testsupport
