// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/Remembered.h"

#include "decode/StackArguments.h"
#include "link/PortDevice.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>

namespace window {
namespace {

// Carries the decoder stacks, the decoder window's state and the dialog folders over the end of a
// session. Each function that reads or writes a value opens the settings anew through OpenSettings
// and lets them go on return, which is when QSettings writes back what was changed. When the
// settings are refused, the readers give empty results and the writers do nothing, so callers need
// no check of their own. RememberStacks writes the same numbered keys that ReadRememberedStacks
// looks for.
const QString StackGroup = QStringLiteral("Dekoder");
const QString StackKeyPrefix = QStringLiteral("Stapel");
const QString DecoderWindowGroup = QStringLiteral("Dekoderfenster");
const QString FolderGroup = QStringLiteral("Ordner");

// Stapel1, Stapel2, … by their numbers: Stapel10 comes after Stapel9.
QStringList StackKeys(const QSettings& settings)
{
    // Takes numbers from 1 to 999999 without a leading zero: toInt cannot overflow, and Stapel1
    // and Stapel01 cannot both stand for stack 1.
    static const QRegularExpression key(QStringLiteral("\\A%1([1-9][0-9]{0,5})\\z").arg(StackKeyPrefix));
    std::vector<std::pair<int, QString>> numbered;
    for (const QString& name : settings.childKeys())
        if (const QRegularExpressionMatch match = key.match(name); match.hasMatch())
            numbered.emplace_back(match.captured(1).toInt(), name);
    // Pairs compare by their number first; as text, Stapel10 would come before Stapel2.
    std::sort(numbered.begin(), numbered.end());
    QStringList keys;
    for (const auto& entry : numbered)
        keys << entry.second;
    return keys;
}

// The INI reader takes an unquoted value with commas for a list: a stack written by hand may
// come back as one.
QString LineText(const QVariant& value)
{
    return value.typeId() == QMetaType::QStringList ? value.toStringList().join(u',') : value.toString();
}

} // namespace

QString SettingsPath()
{
    return devlink::ConfigFolder() + QStringLiteral("/quelvarin.conf");
}

std::optional<QString> SettingsRefusal()
{
    const QString path = SettingsPath();
    struct stat info {};
    // stat follows a symbolic link, so a link to a regular file is accepted. ENOENT alone is no
    // refusal: without a file the settings open empty, and the first write creates it.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT ? std::nullopt : std::optional<QString>(QStringLiteral("%1: nicht lesbar").arg(path));
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("%1: keine normale Datei, nicht gelesen").arg(path);
    // A file of exactly 1048576 bytes is still read, one of 1048577 is not.
    if (info.st_size > MaxSettingsBytes)
        return QStringLiteral("%1: größer als %2 Bytes, nicht gelesen").arg(path).arg(MaxSettingsBytes);
    return std::nullopt;
}

std::unique_ptr<QSettings> OpenSettings()
{
    if (SettingsRefusal())
        return nullptr;
    return std::make_unique<QSettings>(SettingsPath(), QSettings::IniFormat);
}

RememberedStacks ReadRememberedStacks(const decode::FindFunction& find)
{
    RememberedStacks remembered;
    const auto settings = OpenSettings();
    if (!settings)
        return remembered;
    settings->beginGroup(StackGroup);
    for (const QString& key : StackKeys(*settings)) {
        const QString line = LineText(settings->value(key));
        // One line is read at a time, so a fault costs only its own line. front() relies on one
        // argument that reads well giving a stack.
        auto read = decode::StacksFromArguments({line}, find);
        if (const auto* fault = std::get_if<QString>(&read))
            remembered.faults << QStringLiteral("%1=%2 nicht übernommen (%3)").arg(key, line, *fault);
        else
            remembered.config.push_back(std::get<decode::DecodeConfig>(read).front());
    }
    return remembered;
}

void RememberStacks(const decode::DecodeConfig& config)
{
    const auto settings = OpenSettings();
    if (!settings)
        return;
    settings->beginGroup(StackGroup);
    // The old lines go first: after three stacks, storing two would otherwise leave Stapel3 to
    // come back at the next start. Keys that do not fit the pattern stay. StackKeys has made its
    // list before the first removal.
    for (const QString& key : StackKeys(*settings))
        settings->remove(key);
    for (std::size_t i = 0; i < config.size(); ++i)
        settings->setValue(StackKeyPrefix + QString::number(i + 1), decode::StackArgument(config[i]));
}

DecoderWindowState RememberedDecoderWindow()
{
    const auto settings = OpenSettings();
    if (!settings)
        return {};
    settings->beginGroup(DecoderWindowGroup);
    // A missing key gives false and an empty array, the same as a default DecoderWindowState.
    return {settings->value(QStringLiteral("Offen")).toBool(),
            settings->value(QStringLiteral("Geometrie")).toByteArray()};
}

void RememberDecoderWindow(const DecoderWindowState& state)
{
    const auto settings = OpenSettings();
    if (!settings)
        return;
    settings->beginGroup(DecoderWindowGroup);
    settings->setValue(QStringLiteral("Offen"), state.open);
    settings->setValue(QStringLiteral("Geometrie"), state.geometry);
}

QString RememberedFolder(const QString& dialog)
{
    const auto settings = OpenSettings();
    const QString folder = settings ? settings->value(FolderGroup + u'/' + dialog).toString() : QString();
    // Checked at each reading, since the folder may have been removed or unmounted after it was
    // stored.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void RememberFolderOf(const QString& dialog, const QString& chosenFile)
{
    if (const auto settings = OpenSettings())
        settings->setValue(FolderGroup + u'/' + dialog, QFileInfo(chosenFile).absolutePath());
}

} // namespace window
