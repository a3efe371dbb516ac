// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/PortChoices.h"

#include "link/PortDevice.h"

#include <QSet>

#include <algorithm>
#include <optional>

namespace devlink {
namespace {

// Builds the prompt's entries from a finished survey, in two passes. The links go first and note
// which numbers and devices they take. The second pass leaves out those devices, keeps the others
// off those numbers and settles a name for each. Sorting has to wait until then, because the order
// depends on whether a device kept its COM number.
const QString Dash = QStringLiteral(" — ");

QString WithMark(QString shown, const PortCheck& check)
{
    // A free port has no words, so its line ends without a trailing dash.
    const QString mark = PortCheckText(check);
    return mark.isEmpty() ? shown : shown + Dash + mark;
}

// ", FT232R USB UART (A1B2C3)", or as much of it as is known.
QString DeviceDetails(const SerialDeviceRecord* device)
{
    if (!device)
        return {};
    QString details;
    if (!device->Description.isEmpty())
        details += QStringLiteral(", ") + device->Description;
    if (!device->SerialNumber.isEmpty())
        details += QStringLiteral(" (%1)").arg(device->SerialNumber);
    return details;
}

// A device whose name is settled but which still has to be sorted. Number is set only if the
// device goes by its COM name; Device points into the survey, which has to outlive the entry.
struct Named {
    std::optional<int> Number;
    QString Name;
    const SerialDeviceRecord* Device;
};

} // namespace

QList<PortChoice> ListPortChoices(const PortSurvey& survey, const QString& settings)
{
    // Paths are compared as plain text, so links and devices have to name a device the same way;
    // SurveyPorts resolves both to canonical paths.
    const auto deviceAt = [&survey](const QString& path) -> const SerialDeviceRecord* {
        for (const SerialDeviceRecord& device : survey.Devices) {
            if (device.Path == path)
                return &device;
        }
        return nullptr;
    };
    const auto portText = [&settings](const QString& name) { return name + QLatin1Char(':') + settings; };

    QList<PortChoice> choices;
    QSet<int> linkedNumbers;
    QSet<QString> linkedDevices;
    // The survey is const, so a copy is sorted.
    QList<PortLinkRecord> links = survey.Links;
    std::sort(links.begin(), links.end(),
              [](const PortLinkRecord& a, const PortLinkRecord& b) { return a.Number < b.Number; });
    for (const PortLinkRecord& link : links) {
        const QString text = portText(QStringLiteral("COM%1").arg(link.Number));
        const QString shown =
            text + Dash + QStringLiteral("Verknüpfung → ") + link.Target + DeviceDetails(deviceAt(link.Target));
        // This is null for a target the system does not list, such as a pseudo-terminal; the entry
        // then has no description or serial number.
        const SerialDeviceRecord* device = deviceAt(link.Target);
        choices.append({text, WithMark(shown, link.Check), link.Target, true, device ? device->Description : QString(),
                        device ? device->SerialNumber : QString(), link.Check});
        linkedNumbers.insert(link.Number);
        linkedDevices.insert(link.Target);
    }

    QList<Named> named;
    for (const SerialDeviceRecord& device : survey.Devices) {
        // The device is already offered through its link. Two links to one device still give two
        // entries.
        if (linkedDevices.contains(device.Path))
            continue;
        std::optional<int> number = TableComNumber(device.Path);
        // PortDevicePath prefers a link to the table: if COM33 is a link to another device,
        // offering COM33 for /dev/ttyUSB0 would open the link's target.
        if (number && linkedNumbers.contains(*number))
            number.reset();
        QString name = number ? QStringLiteral("COM%1").arg(*number) : device.Path;
        if (!number) {
            for (const ByIdRecord& byId : survey.ById) {
                if (byId.Target == device.Path) {
                    name = byId.Path; // survives re-plugging, unlike ttyUSB numbers
                    break;
                }
            }
        }
        named.append({number, name, &device});
    }
    std::sort(named.begin(), named.end(), [](const Named& a, const Named& b) {
        // Numbered devices come first. Both sides are alike after this test, so the next line can
        // read both numbers or compare both paths.
        if (a.Number.has_value() != b.Number.has_value())
            return a.Number.has_value();
        return a.Number ? *a.Number < *b.Number : a.Device->Path < b.Device->Path;
    });
    for (const Named& entry : named) {
        const QString text = portText(entry.Name);
        choices.append(
            {text, WithMark(text + Dash + entry.Device->Path + DeviceDetails(entry.Device), entry.Device->Check),
             entry.Device->Path, false, entry.Device->Description, entry.Device->SerialNumber, entry.Device->Check});
    }
    return choices;
}

} // namespace devlink
