// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up prompt for the port text, with the ports present offered in its drop-down.
#pragma once

#include "link/PortChoices.h"

#include <QList>
#include <QString>

class QWidget;

// The text confirmed, or the default text when the prompt is cancelled. Choosing an entry puts
// its port text alone in the field; a typed text is taken as typed.
QString AskPortText(QWidget* parent, const QList<devlink::PortChoice>& choices);
