// SPDX-License-Identifier: GPL-3.0-or-later
// The port text typed at start-up ("COM6:19200,N,8,1"): port name and line settings.
#pragma once

#include <QString>

#include <optional>

namespace devlink {

inline const QString DefaultLineSettings = QStringLiteral("19200,N,8,1");
inline const QString DefaultPortText = QStringLiteral("COM6:") + DefaultLineSettings;
// What the split puts before a name that has no colon at position 5: "\\.\COM12".
inline const QString DevicePrefix = QStringLiteral("\\\\.\\");

struct PortTextParts {
    QString PortName; // "COM6", "\\.\COM12", or a device path such as "/dev/ttyUSB0"
    QString Settings; // "19200,N,8,1"
};

// A colon at position 5 (counting from 1) gives a four-character name; anything else, a missing
// colon included, gives "\\.\" and the first five characters, with the settings from position 7.
// A text that starts with "/" names a device path: the settings follow its last colon when what
// follows that colon reads as settings, else the whole text is the path.
PortTextParts SplitPortText(const QString& text);

// The name as typed, without the DevicePrefix the split put before it: "COM12".
QString TypedPortName(const QString& portName);

// True when the name part runs on past its five characters: position 5 or 6 (counting from 1)
// holds neither ":" nor the end ("COM100", "COM10x:9600"). Cutting such a text would open a port
// the user did not name, so it opens nothing. Device paths never run on.
bool NameRunsOn(const QString& text);

// The n of COM1..COM99 (any case, no leading zero, nothing before or after), else nullopt.
// The program and the simulated device both read port names with it.
std::optional<int> ComPortNumber(const QString& name);

enum class ParityMode { None, Even, Odd, Mark, Space };
enum class StopBitCount { One, OneAndHalf, Two };

// The parts of a settings text that could be read; the others stay as the line has them.
struct LineSettings {
    std::optional<int> BaudRate;
    std::optional<ParityMode> Parity;
    std::optional<int> DataBits;
    std::optional<StopBitCount> StopBits;
};

// Reads "baud,parity,data,stop"; fields that are missing or not understood are left empty.
LineSettings ParseLineSettings(const QString& settings);

// At most four fields, each one blank or understood: what may follow the colon after a path.
bool ReadsAsLineSettings(const QString& settings);

} // namespace devlink
