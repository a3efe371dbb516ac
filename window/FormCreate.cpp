// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the main window: empty capture, the port prompt and the connection.
#include "window/Unit1.h"

#include "display/ViewGeometry.h"
#include "link/PortText.h"
#include "link/PortWatch.h"
#include "window/PortPrompt.h"

#include <QComboBox>

void TForm1::FormCreate()
{
    SampleRate->setCurrentIndex(0);
    Capture.SetRecording({}); // all samples 0, rate index 0

    Reconnect = new devlink::PortWatch(this);
    connect(Reconnect, &devlink::PortWatch::PortUsable, this, [this] { ConnectPort(PortText); });
    // Cancel goes on with the default text.
    ConnectPort(AskPortText(this, PortListWatch).value_or(devlink::DefaultPortText));

    Capture.SetViewAndMarkers(0, display::StartMarker1X, display::StartMarker2X);
}
