// SPDX-License-Identifier: GPL-3.0-or-later
// The prompt for the port text, with the ports present offered in its drop-down as they come and go.
#pragma once

#include <QString>

#include <optional>

class QWidget;

// The text confirmed, or nothing when the prompt is cancelled. Choosing an entry puts its port
// text alone in the field; a typed text is taken as typed. While the prompt is open its list
// follows devices plugged in and out, and what is in the field stays.
std::optional<QString> AskPortText(QWidget* parent);
