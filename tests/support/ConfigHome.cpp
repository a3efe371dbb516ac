// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/ConfigHome.h"

#include <QSettings>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {
namespace {

// Looked at once the process ends, after the application object is gone, since Qt writes some
// settings only when a dialog is destroyed.
class RemovedFolders {
public:
    void Add(const QString& folder) { folders_.push_back(folder.toStdString()); }
    ~RemovedFolders()
    {
        bool leftBehind = false;
        for (const std::string& folder : folders_) {
            std::error_code error;
            if (!std::filesystem::exists(folder, error))
                continue;
            std::fprintf(stderr, "FAIL!  : settings folder %s was written after its test had removed it\n",
                         folder.c_str());
            std::filesystem::remove_all(folder, error);
            leftBehind = true;
        }
        if (leftBehind)
            std::_Exit(EXIT_FAILURE);
    }

private:
    std::vector<std::string> folders_;
};

RemovedFolders& Removed()
{
    static RemovedFolders removed;
    return removed;
}

// Qt takes the folder of its own settings from the environment once, at their first use.
void PointQtSettingsAt(const QString& folder)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
}

} // namespace

ConfigHome::ConfigHome()
{
    Removed().Add(folder_.path());
    qputenv("XDG_CONFIG_HOME", folder_.path().toLocal8Bit());
    PointQtSettingsAt(folder_.path());
}

ConfigHome::~ConfigHome()
{
    if (before_.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", before_);
    PointQtSettingsAt(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

} // namespace testsupport
