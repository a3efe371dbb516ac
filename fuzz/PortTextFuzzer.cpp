// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the port text typed at start-up: splitting it (COM names and device paths), reading its
// line settings, and mapping its port name to a device, against rules stated here independently
// of the parsers.
#include "fuzz/FuzzCheck.h"
#include "link/PortDevice.h"
#include "link/PortText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Blank or one of the forms the settings take: baud, N/E/O/M/S, 5..8 data bits, 1/1.5/2 stop bits.
bool FieldReads(int i, const QString& raw)
{
    const QString field = raw.trimmed();
    if (field.isEmpty())
        return true;
    switch (i) {
    case 0: return field.toInt() > 0;
    case 1: return field.size() == 1 && QStringLiteral("NEOMS").contains(field.toUpper());
    case 2: return field.toInt() >= 5 && field.toInt() <= 8;
    default: return field == u"1" || field == u"1.5" || field == u"2";
    }
}

bool ReadsAsSettings(const QString& settings)
{
    const QStringList fields = settings.split(QLatin1Char(','));
    if (fields.size() > 4)
        return false;
    for (int i = 0; i < fields.size(); ++i) {
        if (!FieldReads(i, fields.at(i)))
            return false;
    }
    return true;
}

// A path keeps every colon but one that starts settings; only the last colon can, as settings
// hold none.
void CheckPathSplit(const QString& text, const devlink::PortTextParts& parts)
{
    FUZZ_CHECK(text.startsWith(parts.PortName));
    const qsizetype lastColon = text.lastIndexOf(QLatin1Char(':'));
    if (parts.PortName == text) {
        FUZZ_CHECK(parts.Settings.isEmpty());
        FUZZ_CHECK(lastColon < 0 || !ReadsAsSettings(text.mid(lastColon + 1)));
        return;
    }
    FUZZ_CHECK(parts.PortName.size() == lastColon);
    FUZZ_CHECK(parts.PortName + QLatin1Char(':') + parts.Settings == text);
    FUZZ_CHECK(!parts.Settings.contains(QLatin1Char(':')));
    FUZZ_CHECK(ReadsAsSettings(parts.Settings));
    FUZZ_CHECK(devlink::ReadsAsLineSettings(parts.Settings));
}

void CheckSplit(const QString& text, const devlink::PortTextParts& parts)
{
    if (text.startsWith(QLatin1Char('/'))) {
        CheckPathSplit(text, parts);
        return;
    }
    if (text.indexOf(QLatin1Char(':')) == 4) {
        FUZZ_CHECK(parts.PortName.size() == 4 && text.left(4) == parts.PortName);
        FUZZ_CHECK(parts.Settings.size() == text.size() - 5 && text.right(parts.Settings.size()) == parts.Settings);
        return;
    }
    FUZZ_CHECK(parts.PortName.startsWith(devlink::DevicePrefix));
    const QString name = parts.PortName.mid(devlink::DevicePrefix.size());
    FUZZ_CHECK(name.size() == qMin<qsizetype>(5, text.size()) && text.left(name.size()) == name);
    FUZZ_CHECK(parts.Settings.size() == qMax<qsizetype>(0, text.size() - 6) &&
               text.right(parts.Settings.size()) == parts.Settings);
}

QString Field(const QStringList& fields, int i)
{
    return i < fields.size() ? fields.at(i).trimmed() : QString();
}

bool SameSettings(const devlink::LineSettings& a, const devlink::LineSettings& b)
{
    return a.BaudRate == b.BaudRate && a.Parity == b.Parity && a.DataBits == b.DataBits && a.StopBits == b.StopBits;
}

void CheckSettings(const QString& settings)
{
    const devlink::LineSettings parsed = devlink::ParseLineSettings(settings);
    const QStringList fields = settings.split(QLatin1Char(','));

    if (parsed.BaudRate) {
        FUZZ_CHECK(*parsed.BaudRate > 0);
        FUZZ_CHECK(Field(fields, 0).toInt() == *parsed.BaudRate);
    }
    if (parsed.Parity) {
        const QString field = Field(fields, 1).toUpper();
        FUZZ_CHECK(field.size() == 1);
        static constexpr char Letters[] = "NEOMS";
        FUZZ_CHECK(field.at(0) == QLatin1Char(Letters[static_cast<int>(*parsed.Parity)]));
    }
    if (parsed.DataBits) {
        FUZZ_CHECK(*parsed.DataBits >= 5 && *parsed.DataBits <= 8);
        FUZZ_CHECK(Field(fields, 2).toInt() == *parsed.DataBits);
    }
    if (parsed.StopBits) {
        static const QStringList Texts{QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2")};
        FUZZ_CHECK(Field(fields, 3) == Texts.at(static_cast<int>(*parsed.StopBits)));
    }

    // Blanks around a field, and anything after the fourth, change nothing.
    QStringList padded;
    for (const QString& field : fields)
        padded << QStringLiteral(" ") + field + QStringLiteral("  ");
    FUZZ_CHECK(SameSettings(devlink::ParseLineSettings(padded.join(QLatin1Char(','))), parsed));
    if (fields.size() >= 4)
        FUZZ_CHECK(SameSettings(devlink::ParseLineSettings(settings + QStringLiteral(",x,9")), parsed));
}

// COM1..COM99 without a leading zero, any case, optionally behind "\\.\": the number, else 0.
int ComNumber(const QString& portName)
{
    QString name = portName;
    if (name.startsWith(devlink::DevicePrefix))
        name = name.mid(devlink::DevicePrefix.size());
    if (name.size() < 4 || name.size() > 5 || name.left(3).compare(QLatin1String("COM"), Qt::CaseInsensitive) != 0)
        return 0;
    int number = 0;
    for (const QChar c : name.mid(3)) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        number = number * 10 + (c.unicode() - '0');
    }
    return name.at(3) == QLatin1Char('0') ? 0 : number;
}

// The one port link of the fuzz run's own link folder.
constexpr int LinkedPort = 97;

bool IsUnderDev(const QString& path)
{
    return path.startsWith(QStringLiteral("/dev/")) && path.size() > 5;
}

bool SameFile(const QString& a, const QString& b)
{
    struct stat first {
    }, second{};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// A path opens itself, made clean, and only under /dev; an existing one opens the real device.
// No file name holds a zero character.
void CheckPathDevice(const QString& portName)
{
    const QString device = devlink::PortDevicePath(portName);
    const QString clean = QDir::cleanPath(portName);
    if (!IsUnderDev(clean) || portName.contains(QChar(0))) {
        FUZZ_CHECK(device.isEmpty());
        return;
    }
    if (!QFileInfo::exists(clean)) {
        FUZZ_CHECK(device == clean);
        return;
    }
    if (device.isEmpty()) {
        FUZZ_CHECK(!IsUnderDev(QFileInfo(clean).canonicalFilePath()));
        return;
    }
    FUZZ_CHECK(IsUnderDev(device) && QDir::cleanPath(device) == device);
    FUZZ_CHECK(!QFileInfo(device).isSymLink() && SameFile(device, clean));
}

void CheckDevice(const QString& portName)
{
    if (portName.startsWith(QLatin1Char('/'))) {
        CheckPathDevice(portName);
        return;
    }
    const QString device = devlink::PortDevicePath(portName);
    const int number = ComNumber(portName);
    QString expected;
    if (number == LinkedPort)
        expected = QStringLiteral("/dev/null");
    else if (number >= 1 && number <= 32)
        expected = QStringLiteral("/dev/ttyS%1").arg(number - 1);
    else if (number >= 33 && number <= 64)
        expected = QStringLiteral("/dev/ttyUSB%1").arg(number - 33);
    else if (number >= 65 && number <= 96)
        expected = QStringLiteral("/dev/ttyACM%1").arg(number - 65);
    FUZZ_CHECK(device == expected);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A link folder of our own, so no user link changes what a name maps to.
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QDir().mkpath(devlink::PortLinkFolder());
    QFile::link(QStringLiteral("/dev/null"), devlink::PortLinkFolder() + QStringLiteral("/COM%1").arg(LinkedPort));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The port text is single-byte text; an odd first byte ("U") reads the rest as UTF-16 instead
    // of Latin-1 ("L"), to reach what a Latin-1 text cannot hold.
    if (size == 0)
        return 0;
    const auto count = static_cast<qsizetype>(size - 1);
    QString text;
    if (data[0] & 1) {
        std::vector<char16_t> units(static_cast<std::size_t>(count / 2));
        if (!units.empty())
            std::memcpy(units.data(), data + 1, units.size() * sizeof(char16_t));
        text = QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
    } else {
        text = QString::fromLatin1(reinterpret_cast<const char*>(data + 1), count);
    }

    const devlink::PortTextParts parts = devlink::SplitPortText(text);
    CheckSplit(text, parts);
    CheckSettings(parts.Settings);
    CheckSettings(text);
    CheckDevice(parts.PortName);
    CheckDevice(text);
    return 0;
}
