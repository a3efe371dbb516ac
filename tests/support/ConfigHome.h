// SPDX-License-Identifier: GPL-3.0-or-later
// A settings folder of the test's own while the object lives, for the program's settings and for
// Qt's (the file dialogs keep theirs there); a folder written again after it was removed fails the
// test process when it ends.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class ConfigHome {
public:
    ConfigHome();
    // Later settings go where they went before, not into this folder, which would be made again.
    ~ConfigHome();
    ConfigHome(const ConfigHome&) = delete;
    ConfigHome& operator=(const ConfigHome&) = delete;

    QString Path() const { return folder_.path(); }

private:
    const QByteArray before_ = qgetenv("XDG_CONFIG_HOME");
    QTemporaryDir folder_;
};

} // namespace testsupport
