// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/PortSurvey.h"

#include "link/PortDevice.h"
#include "link/PortLinks.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

namespace devlink {

// Gathers devices, port links and by-id names into one survey without choosing among them. Devices
// and targets are resolved to canonical paths, by which ListPortChoices matches the three lists.
PortSurvey SurveyPorts()
{
    PortSurvey survey;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        const QString path = QFileInfo(info.systemLocation()).canonicalFilePath();
        // The canonical path is empty when the node does not exist.
        if (!path.isEmpty())
            survey.Devices.append({path, info.description(), info.serialNumber(), CheckPort(path)});
    }
    for (const PortLink& link : PortLinksIn(PortLinkFolder()))
        survey.Links.append({link.Number, link.Target, CheckPort(link.Target)});
    const QDir byId(ByIdFolder);
    for (const QString& name : byId.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString path = byId.filePath(name);
        // A dangling name gets an empty target, which matches no device in the survey.
        survey.ById.append({path, QFileInfo(path).canonicalFilePath()});
    }
    return survey;
}

} // namespace devlink
