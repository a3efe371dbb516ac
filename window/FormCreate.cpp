// Start-up of the main window: empty capture, the port prompt and the connection.
#include "window/Unit1.h"

#include "link/LinkCaption.h"
#include "link/PortText.h"
#include "link/RS232.h"

#include <QComboBox>
#include <QInputDialog>
#include <QToolButton>

void TForm1::FormCreate()
{
    SampleRate->setCurrentIndex(0);
    Capture.Samples.fill(0);

    // Cancel goes on with the default text.
    bool confirmed = false;
    QString portText =
        QInputDialog::getText(this, QStringLiteral("COM-Port auswählen.."), QStringLiteral("1..99 ohne führende Null"),
                              QLineEdit::Normal, devlink::DefaultPortText, &confirmed);
    if (!confirmed)
        portText = devlink::DefaultPortText;

    if (RS232::OpenPort(portText) == 1) {
        setWindowTitle(devlink::LinkCaption(windowTitle(), portText));
        Startsampling->setEnabled(true);
        RS232::SetPortTimeouts(80);
        WatchLine();
    } else {
        setWindowTitle(devlink::LinkCaption(windowTitle(), std::nullopt));
    }

    Capture.ViewStart = 0;
    Capture.ViewEnd = capture::StartViewEnd;
    Capture.Marker1X = capture::StartMarker1X;
    Capture.Marker2X = capture::StartMarker2X;
}
