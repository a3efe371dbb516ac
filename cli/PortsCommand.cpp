// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PortsCommand.h"

#include "link/PortChoices.h"
#include "link/PortSurvey.h"
#include "link/PortText.h"

#include <cstdio>

namespace cli {

int RunPorts()
{
    QString out;
    for (const devlink::PortChoice& choice :
         devlink::ListPortChoices(devlink::SurveyPorts(), devlink::DefaultLineSettings))
        out += choice.Shown + u'\n';
    std::fputs(out.toUtf8().constData(), stdout);
    return 0;
}

} // namespace cli
