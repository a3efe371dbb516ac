// SPDX-License-Identifier: GPL-3.0-or-later
#include "interchange/ExportTexts.h"

#include "capture/SampleRates.h"

namespace interchange {

QString RateLabel(int rateIndex)
{
    const QString text = capture::SampleRateText(rateIndex);
    return text.isEmpty() ? QStringLiteral("keine") : text;
}

} // namespace interchange
