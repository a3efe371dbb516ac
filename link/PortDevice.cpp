#include "link/PortDevice.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace devlink {

QString PortLinkFolder()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/quelvarin/ports");
}

QString PortDevicePath(const QString& portName)
{
    // Anchored as a whole: "$" alone would also accept a name with a newline after it.
    static const QRegularExpression comName(
        QRegularExpression::anchoredPattern(QStringLiteral("(?:\\\\\\\\\\.\\\\)?COM([1-9][0-9]?)")),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = comName.match(portName);
    if (!match.hasMatch())
        return {};
    const int number = match.captured(1).toInt();

    const QFileInfo portLink(PortLinkFolder() + QStringLiteral("/COM%1").arg(number));
    if (portLink.exists())
        return portLink.canonicalFilePath(); // lock the real device, whichever name opens it

    static constexpr const char* Families[] = {"/dev/ttyS", "/dev/ttyUSB", "/dev/ttyACM"};
    const int family = (number - 1) / 32;
    if (family >= 3)
        return {};
    return QString::fromLatin1(Families[family]) + QString::number((number - 1) % 32);
}

} // namespace devlink
