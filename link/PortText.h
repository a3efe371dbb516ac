// The port text typed at start-up ("COM6:19200,N,8,1"): port name and line settings.
#pragma once

#include <QString>

#include <optional>

namespace devlink {

inline const QString DefaultPortText = QStringLiteral("COM6:19200,N,8,1");

struct PortTextParts {
    QString PortName; // "COM6", or "\\.\COM12" when the colon is not the fifth character
    QString Settings; // "19200,N,8,1"
};

// A colon at position 5 (counting from 1) gives a four-character name; anything else, a missing
// colon included, gives "\\.\" and the first five characters, with the settings from position 7.
PortTextParts SplitPortText(const QString& text);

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

} // namespace devlink
