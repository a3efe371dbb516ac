// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/PortDevice.h"

#include "link/PortLinks.h"
#include "link/PortText.h"

#include <QDir>
#include <QFileInfo>

#include <array>

namespace devlink {
namespace {

constexpr std::array<const char*, 3> Families = {"/dev/ttyS", "/dev/ttyUSB", "/dev/ttyACM"};
constexpr int PortsPerFamily = 32;
const QString DeviceFolder = QStringLiteral("/dev/");

bool IsUnderDeviceFolder(const QString& path)
{
    return path.startsWith(DeviceFolder) && path.size() > DeviceFolder.size();
}

// The real device, so its lock is the same whichever name opens it; a path that leads out of
// /dev, or holds a zero that no file name can (even in a part that ".." takes away), opens nothing.
QString DevicePathFromPath(const QString& path)
{
    if (path.contains(QChar(0)))
        return {};
    const QString clean = QDir::cleanPath(path);
    if (!IsUnderDeviceFolder(clean))
        return {};
    const QFileInfo info(clean);
    if (!info.exists())
        return clean;
    const QString real = info.canonicalFilePath();
    return IsUnderDeviceFolder(real) ? real : QString();
}

} // namespace

QString ConfigFolder()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/quelvarin");
}

QString PortLinkFolder()
{
    return ConfigFolder() + QStringLiteral("/ports");
}

QString PortDevicePath(const QString& portName)
{
    if (portName.startsWith(QLatin1Char('/')))
        return DevicePathFromPath(portName);

    const std::optional<int> number = ComPortNumber(TypedPortName(portName));
    if (!number)
        return {};

    const QString portLink = PortLinkFolder() + QStringLiteral("/COM%1").arg(*number);
    const QFileInfo link(portLink);
    if ((link.exists() || link.isSymLink()) && !IsLeftoverLink(portLink)) {
        // Lock the real device, whichever name opens it; a link that leads nowhere names where
        // it leads, so a failure says what is missing.
        return link.exists() ? link.canonicalFilePath() : link.symLinkTarget();
    }

    const std::size_t family = static_cast<std::size_t>((*number - 1) / PortsPerFamily);
    if (family >= Families.size())
        return {};
    return QString::fromLatin1(Families[family]) + QString::number((*number - 1) % PortsPerFamily);
}

std::optional<int> TableComNumber(const QString& devicePath)
{
    for (std::size_t family = 0; family < Families.size(); ++family) {
        const QString prefix = QString::fromLatin1(Families[family]);
        if (!devicePath.startsWith(prefix))
            continue;
        const QString digits = devicePath.mid(prefix.size());
        bool ok = false;
        const int index = digits.toInt(&ok);
        if (ok && index >= 0 && index < PortsPerFamily && digits == QString::number(index))
            return static_cast<int>(family) * PortsPerFamily + index + 1;
    }
    return std::nullopt;
}

} // namespace devlink
