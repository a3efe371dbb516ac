// SPDX-License-Identifier: GPL-3.0-or-later
// Connecting the window to a port: at start, after the "Port …" prompt, and again on its own
// when the device of a link that went down is back.
#include "window/Unit1.h"

#include "link/LineWatch.h"
#include "link/LinkCaption.h"
#include "link/PortWatch.h"
#include "link/RS232.h"
#include "platform/Colours.h"
#include "platform/Shape.h"
#include "window/PortPrompt.h"

#include <QPointer>
#include <QToolButton>

#include <cstdio>

void TForm1::ConnectPort(const QString& portText)
{
    PortText = portText;
    delete Link; // its line watch with it
    Link = new devlink::RS232(this);
    if (Link->OpenPort(portText) != 1) {
        const QString reason = Link->OpenFailure();
        std::fprintf(stderr, "quelvarin: %s\n", qPrintable(reason));
        LinkDown(reason);
        return;
    }
    Reconnect->Stop();
    setWindowTitle(devlink::LinkCaption(windowTitle(), portText));
    Startsampling->setEnabled(true);
    Link->SetPortTimeouts(devlink::RS232::ReadTimeoutConstant);
    LED1->SetBrushColor(platform::Olive);
    for (QWidget* shown : {static_cast<QWidget*>(LED1), static_cast<QWidget*>(Startsampling)})
        shown->setToolTip({});
    auto* watch = new devlink::LineWatch(*Link, Link);
    // Queued, so the port is closed from the event loop and not inside its own error signal; by
    // then the port may have been replaced.
    connect(
        watch, &devlink::LineWatch::LineLost, this,
        [this, lost = QPointer<devlink::RS232>(Link)] {
            if (lost && lost == Link)
                LineLost();
        },
        Qt::QueuedConnection);
}

void TForm1::LinkDown(const QString& reason)
{
    setWindowTitle(devlink::LinkCaption(windowTitle(), std::nullopt));
    Startsampling->setEnabled(false);
    for (QWidget* shown : {static_cast<QWidget*>(LED1), static_cast<QWidget*>(Startsampling)})
        shown->setToolTip(reason);
    Reconnect->Watch(PortText);
}

void TForm1::BtnPortClick()
{
    if (Run || Series)
        return; // the run holds the link until it ends
    if (const std::optional<QString> portText = AskPortText(this, PortListWatch))
        ConnectPort(*portText);
}
