// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/PortLink.h"

#include "link/LiveProcess.h"
#include "link/PortDevice.h"
#include "link/PortLinks.h"
#include "link/PortText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <unistd.h>

namespace sim {
namespace {

bool IsSymlink(const QString& path)
{
    return QFileInfo(path).isSymLink();
}

} // namespace

PortLink::PortLink(const QString& portName, const QString& devicePath) : devicePath_(devicePath)
{
    const std::optional<int> number = devlink::ComPortNumber(portName);
    if (!number) {
        message_ = QStringLiteral("%1 is not a port name COM1..COM99").arg(portName);
        return;
    }
    const QString folder = devlink::PortLinkFolder();
    linkPath_ = folder + QStringLiteral("/COM%1").arg(*number);
    if (!QDir().mkpath(folder)) {
        message_ = QStringLiteral("cannot make the folder %1").arg(folder);
        return;
    }

    const bool taken = QFileInfo::exists(linkPath_) || IsSymlink(linkPath_);
    if (taken && !devlink::IsLeftoverLink(linkPath_)) {
        outcome_ = Outcome::Occupied;
        message_ = QStringLiteral("%1 exists and is not a leftover of this program; it is left alone "
                                  "(remove it, or choose another port name)")
                       .arg(linkPath_);
        return;
    }
    if (taken) {
        QFile::remove(linkPath_);
        QFile::remove(PidFilePath());
        replacedLeftover_ = true;
    }
    // Making the link fails if someone made one meanwhile, so two runs cannot share a name.
    if (!QFile::link(devicePath_, linkPath_)) {
        outcome_ = QFileInfo::exists(linkPath_) || IsSymlink(linkPath_) ? Outcome::Occupied : Outcome::Failed;
        message_ = QStringLiteral("cannot make the link %1").arg(linkPath_);
        return;
    }
    QSaveFile pidFile(PidFilePath());
    if (!pidFile.open(QIODevice::WriteOnly) || pidFile.write(QByteArray::number(getpid()) + '\n') < 0 ||
        !pidFile.commit()) {
        QFile::remove(linkPath_);
        message_ = QStringLiteral("cannot write %1").arg(PidFilePath());
        return;
    }
    outcome_ = Outcome::Published;
}

PortLink::~PortLink()
{
    if (outcome_ != Outcome::Published)
        return;
    if (QFileInfo(linkPath_).symLinkTarget() != QFileInfo(devicePath_).absoluteFilePath() ||
        devlink::ProcessIdInFile(PidFilePath()) != getpid())
        return; // replaced by someone else meanwhile
    QFile::remove(linkPath_);
    QFile::remove(PidFilePath());
}

} // namespace sim
