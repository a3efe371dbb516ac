// SPDX-License-Identifier: GPL-3.0-or-later
// What the program keeps between sessions in ${XDG_CONFIG_HOME:-~/.config}/quelvarin/quelvarin.conf
// (INI): the decoder stacks, the decoder window's state and the folder of each file dialog.
#pragma once

#include "decode/DecoderStack.h"
#include "decode/StackCheck.h"

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace window {

// Far more than the program ever writes there.
inline constexpr qint64 MaxSettingsBytes = 1 << 20;

QString SettingsPath();

// Why the file may not be read: anything but a regular file (a FIFO would hold the start up for
// good), or one above MaxSettingsBytes. Nothing when it may, or when there is none yet.
std::optional<QString> SettingsRefusal();
// The settings, or null when SettingsRefusal gives a reason: then nothing is read or written.
std::unique_ptr<QSettings> OpenSettings();

// The stacks of [Dekoder] Stapel1, Stapel2, … in the order of their numbers; a line that does not
// read as a stack is left out and named in faults, the others stay.
struct RememberedStacks {
    decode::DecodeConfig config;
    QStringList faults;
};
RememberedStacks ReadRememberedStacks(const decode::FindFunction& find);
// Replaces every stack line; a stack that stacks decoders is quoted, since it holds a comma.
void RememberStacks(const decode::DecodeConfig& config);

struct DecoderWindowState {
    bool open = false;
    QByteArray geometry; // as QWidget::saveGeometry gives it; empty: never placed
};
DecoderWindowState RememberedDecoderWindow();
void RememberDecoderWindow(const DecoderWindowState& state);

inline const QString LoadFolderName = QStringLiteral("Laden");
inline const QString SaveFolderName = QStringLiteral("Speichern");
inline const QString TableFolderName = QStringLiteral("Tabelle");

// The folder a file dialog ("Laden", "Speichern", "Tabelle") last chose a file in; empty when none
// is known or it is gone.
QString RememberedFolder(const QString& dialog);
void RememberFolderOf(const QString& dialog, const QString& chosenFile);

} // namespace window
