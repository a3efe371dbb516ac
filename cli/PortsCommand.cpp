// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PortsCommand.h"

#include "cli/Records.h"
#include "link/PortChoices.h"
#include "link/PortSurvey.h"
#include "link/PortText.h"

#include <cstdio>

namespace cli {

// Lists the serial ports found by a survey and prints them as text, CSV or JSON. The survey is
// turned into choices with the default line settings, and each choice becomes either a line for
// people or a record for programs. Both forms take the state's wording from PortStateName, so they
// cannot drift apart.
QString PortStateName(const devlink::PortCheck& check)
{
    switch (check.Access) {
    case devlink::PortAccess::Free: return QStringLiteral("free");
    case devlink::PortAccess::Missing: return QStringLiteral("missing");
    case devlink::PortAccess::NotSerial: return QStringLiteral("not a serial line");
    case devlink::PortAccess::NoPermission: return QStringLiteral("no access");
    case devlink::PortAccess::InUse: return QStringLiteral("in use");
    }
    // The switch has no default, so a compiler can warn when a new state lacks a case; a value
    // outside the enumeration ends here with an empty text.
    return {};
}

namespace {

// "COM6:19200,N,8,1 — link to /dev/pts/3", "COM33:… — /dev/ttyUSB0, FT232R (A1B2) — no access, group dialout"
QString Line(const devlink::PortChoice& choice)
{
    const QString dash = QStringLiteral(" — ");
    QString line = choice.PortText + dash + (choice.Linked ? QStringLiteral("link to ") : QString()) + choice.Device;
    if (!choice.Description.isEmpty())
        line += QStringLiteral(", ") + choice.Description;
    if (!choice.SerialNumber.isEmpty())
        line += QStringLiteral(" (%1)").arg(choice.SerialNumber);
    // A free port is listed without a state, which keeps the usual line short; the records below
    // do spell out "free".
    if (choice.Check.Access != devlink::PortAccess::Free)
        line += dash + PortStateName(choice.Check);
    if (!choice.Check.Group.isEmpty())
        line += QStringLiteral(", group %1").arg(choice.Check.Group);
    return line;
}

} // namespace

int RunPorts(const PortsArguments& arguments)
{
    const QList<devlink::PortChoice> choices =
        devlink::ListPortChoices(devlink::SurveyPorts(), devlink::DefaultLineSettings);
    QByteArray out;
    // With no ports present, text output is empty, while CSV still has its header and JSON is an
    // empty array.
    if (arguments.Format == OutputStyle::Text) {
        QString text;
        for (const devlink::PortChoice& choice : choices)
            text += Line(choice) + u'\n';
        out = text.toUtf8();
    } else {
        Records records;
        records.Fields = {QStringLiteral("port"),        QStringLiteral("device"),        QStringLiteral("link"),
                          QStringLiteral("description"), QStringLiteral("serial_number"), QStringLiteral("state"),
                          QStringLiteral("group")};
        // The values must follow the order of Fields, as they are matched by position.
        for (const devlink::PortChoice& choice : choices)
            records.Add({choice.PortText, choice.Device, choice.Linked, choice.Description, choice.SerialNumber,
                         PortStateName(choice.Check), choice.Check.Group});
        out = arguments.Format == OutputStyle::Json ? RecordsJson(records) : RecordsCsv(records);
    }
    std::fwrite(out.constData(), 1, std::size_t(out.size()), stdout);
    // The flush is what reveals a failed write, so it decides the exit code.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace cli
