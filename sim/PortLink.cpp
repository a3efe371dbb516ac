#include "sim/PortLink.h"

#include "link/PortDevice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace sim {
namespace {

// 0 when the file holds no process id.
pid_t ReadPid(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    const long pid = file.read(32).trimmed().toLong(&ok);
    return ok && pid > 0 ? pid_t(pid) : 0;
}

bool IsRunning(pid_t pid)
{
    return kill(pid, 0) == 0 || errno == EPERM;
}

bool IsSymlink(const QString& path)
{
    return QFileInfo(path).isSymLink();
}

} // namespace

PortLink::PortLink(const QString& portName, const QString& devicePath) : devicePath_(devicePath)
{
    static const QRegularExpression comName(QStringLiteral("^COM([1-9][0-9]?)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = comName.match(portName);
    if (!match.hasMatch()) {
        message_ = QStringLiteral("%1 is not a port name COM1..COM99").arg(portName);
        return;
    }
    const QString folder = devlink::PortLinkFolder();
    linkPath_ = folder + QStringLiteral("/COM") + match.captured(1);
    if (!QDir().mkpath(folder)) {
        message_ = QStringLiteral("cannot make the folder %1").arg(folder);
        return;
    }

    const bool taken = QFileInfo::exists(linkPath_) || IsSymlink(linkPath_);
    if (taken && !IsLeftover()) {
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
        ReadPid(PidFilePath()) != getpid())
        return; // replaced by someone else meanwhile
    QFile::remove(linkPath_);
    QFile::remove(PidFilePath());
}

// A leftover is a link whose id file names a process that has ended. A link without one is
// someone's own, and a running process may still be serving it.
bool PortLink::IsLeftover() const
{
    const pid_t pid = ReadPid(PidFilePath());
    return IsSymlink(linkPath_) && pid > 0 && pid != getpid() && !IsRunning(pid);
}

} // namespace sim
