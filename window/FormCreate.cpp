// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the main window: empty capture, the port prompt and the connection.
#include "window/Unit1.h"

#include "display/ViewGeometry.h"
#include "link/LinkCaption.h"
#include "link/PortChoices.h"
#include "link/PortSurvey.h"
#include "link/PortText.h"
#include "link/RS232.h"
#include "window/PortPrompt.h"

#include <QComboBox>
#include <QToolButton>

#include <cstdio>

void TForm1::FormCreate()
{
    SampleRate->setCurrentIndex(0);
    Capture.SetRecording({}); // all samples 0, rate index 0

    // Cancel goes on with the default text.
    const QString portText =
        AskPortText(this, devlink::ListPortChoices(devlink::SurveyPorts(), devlink::DefaultLineSettings));

    Link = new devlink::RS232(this);
    if (Link->OpenPort(portText) == 1) {
        setWindowTitle(devlink::LinkCaption(windowTitle(), portText));
        Startsampling->setEnabled(true);
        Link->SetPortTimeouts(devlink::RS232::ReadTimeoutConstant);
        WatchLine();
    } else {
        setWindowTitle(devlink::LinkCaption(windowTitle(), std::nullopt));
        std::fprintf(stderr, "quelvarin: %s\n", qPrintable(Link->OpenFailure()));
    }

    Capture.SetViewAndMarkers(0, display::StartMarker1X, display::StartMarker2X);
}
