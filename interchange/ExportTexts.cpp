#include "interchange/ExportTexts.h"

#include "capture/SampleRates.h"

#include <QStringList>

namespace interchange {

QString RateLabel(int rateIndex)
{
    const QStringList texts = capture::SampleRateTexts();
    return rateIndex >= 0 && rateIndex < texts.size() ? texts.at(rateIndex) : QStringLiteral("keine");
}

} // namespace interchange
