// SPDX-License-Identifier: GPL-3.0-or-later
#include "interchange/ExportTexts.h"

#include "capture/SampleRates.h"

namespace interchange {

// Supplies the rate and note texts that the exports write and that RateIndexOfLabel and
// ReadCaptureNote parse back, so a change of wording must be made on both sides.
QString RateLabel(int rateIndex)
{
    const QString text = capture::SampleRateText(rateIndex);
    return text.isEmpty() ? QStringLiteral("keine") : text;
}

QString SessionComment(std::int32_t triggerPos, int rateIndex)
{
    return QStringLiteral("Trigger %1, Abtastrate %2").arg(triggerPos).arg(RateLabel(rateIndex));
}

} // namespace interchange
