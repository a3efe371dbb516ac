// SPDX-License-Identifier: GPL-3.0-or-later
// The prompt's list built from records of the system's ports, the port links and by-id names.
#include "link/PortChoices.h"

#include <QTest>

using devlink::PortAccess;
using devlink::PortCheck;
using devlink::PortSurvey;

// Feeds ListPortChoices hand-made surveys, so that the prompt's list can be checked without any
// real port. A survey holds the serial devices, the numbered port links and the by-id names with
// their targets. Every choice that comes back has the text to open and the line shown for it, and
// both lists are compared in order.
Q_DECLARE_METATYPE(PortSurvey)

namespace {

const QString Settings = QStringLiteral("19200,N,8,1");

// With the default check the shown entry ends without a mark.
devlink::SerialDeviceRecord Ftdi(const QString& path, PortCheck check = {})
{
    return {path, QStringLiteral("FT232R USB UART"), QStringLiteral("A1B2C3"), check};
}

// No description and no serial number, so nothing follows the device path in the shown entry.
devlink::SerialDeviceRecord Plain(const QString& path)
{
    return {path, {}, {}, {}};
}

} // namespace

class PortChoicesTest : public QObject {
    Q_OBJECT

private slots:
    void listed_data();
    void listed();
};

void PortChoicesTest::listed_data()
{
    QTest::addColumn<PortSurvey>("survey");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("nothing present") << PortSurvey{} << QStringList{} << QStringList{};

    // COM6 comes from the link, COM33 from the fixed table, where it stands for /dev/ttyUSB0.
    QTest::newRow("a USB adapter and a port link")
        << PortSurvey{{Ftdi("/dev/ttyUSB0")}, {{6, "/dev/pts/4", {}}}, {}}
        << QStringList{"COM6:19200,N,8,1", "COM33:19200,N,8,1"}
        << QStringList{"COM6:19200,N,8,1 — Verknüpfung → /dev/pts/4",
                       "COM33:19200,N,8,1 — /dev/ttyUSB0, FT232R USB UART (A1B2C3)"};

    // The records are out of order on purpose. Links come first by number (3, 12), then table
    // names by number (1, 64, 65), then devices without a COM name, sorted by path.
    QTest::newRow("by number, names from the table first")
        << PortSurvey{{Plain("/dev/ttyACM0"), Plain("/dev/ttyAMA0"), Plain("/dev/ttyS0"), Plain("/dev/rfcomm0"),
                       Plain("/dev/ttyUSB31")},
                      {{12, "/dev/pts/9", {}}, {3, "/dev/pts/2", {}}},
                      {}}
        << QStringList{"COM3:19200,N,8,1",  "COM12:19200,N,8,1",        "COM1:19200,N,8,1",        "COM64:19200,N,8,1",
                       "COM65:19200,N,8,1", "/dev/rfcomm0:19200,N,8,1", "/dev/ttyAMA0:19200,N,8,1"}
        << QStringList{"COM3:19200,N,8,1 — Verknüpfung → /dev/pts/2",
                       "COM12:19200,N,8,1 — Verknüpfung → /dev/pts/9",
                       "COM1:19200,N,8,1 — /dev/ttyS0",
                       "COM64:19200,N,8,1 — /dev/ttyUSB31",
                       "COM65:19200,N,8,1 — /dev/ttyACM0",
                       "/dev/rfcomm0:19200,N,8,1 — /dev/rfcomm0",
                       "/dev/ttyAMA0:19200,N,8,1 — /dev/ttyAMA0"};

    // The device appears once, under the link's number and with its own description, and COM33 is
    // not offered as well.
    QTest::newRow("a link to a listed device stands for it")
        << PortSurvey{{Ftdi("/dev/ttyUSB0")}, {{6, "/dev/ttyUSB0", {}}}, {}} << QStringList{"COM6:19200,N,8,1"}
        << QStringList{"COM6:19200,N,8,1 — Verknüpfung → /dev/ttyUSB0, FT232R USB UART (A1B2C3)"};

    const QString byId = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0");
    // The table ends its USB names at /dev/ttyUSB31, which is COM64, so /dev/ttyUSB32 has no COM
    // name. The by-id name is used before the plain path.
    QTest::newRow("beyond the table: the by-id name")
        << PortSurvey{{Ftdi("/dev/ttyUSB32")}, {}, {{byId, "/dev/ttyUSB32"}}} << QStringList{byId + ":19200,N,8,1"}
        << QStringList{byId + ":19200,N,8,1 — /dev/ttyUSB32, FT232R USB UART (A1B2C3)"};

    // COM33 now opens /dev/pts/4, so offering it for /dev/ttyUSB0 would lead to the wrong line;
    // that device falls back to its by-id name. The by-id name for /dev/ttyUSB7 matches no device
    // and adds no entry.
    QTest::newRow("a link that took the table name")
        << PortSurvey{{Ftdi("/dev/ttyUSB0"), Plain("/dev/ttyUSB1")},
                      {{33, "/dev/pts/4", {}}},
                      {{byId, "/dev/ttyUSB0"}, {"/dev/serial/by-id/other", "/dev/ttyUSB7"}}}
        << QStringList{"COM33:19200,N,8,1", "COM34:19200,N,8,1", byId + ":19200,N,8,1"}
        << QStringList{"COM33:19200,N,8,1 — Verknüpfung → /dev/pts/4", "COM34:19200,N,8,1 — /dev/ttyUSB1",
                       byId + ":19200,N,8,1 — /dev/ttyUSB0, FT232R USB UART (A1B2C3)"};

    // The group is named only when it is known. The rows also cover a device with just a serial
    // number, shown as (7), and one with just a description. Ports that cannot be used stay in the
    // list with their mark.
    QTest::newRow("marks")
        << PortSurvey{{Ftdi("/dev/ttyUSB0", {PortAccess::NoPermission, "dialout"}),
                       {"/dev/ttyACM0", "Pico", {}, {PortAccess::InUse, {}}},
                       {"/dev/ttyS0", {}, "7", {PortAccess::NoPermission, {}}}},
                      {{6, "/dev/pts/4", {PortAccess::InUse, {}}},
                       {7, "/tmp/capture.dat", {PortAccess::NotSerial, {}}}},
                      {}}
        << QStringList{"COM6:19200,N,8,1", "COM7:19200,N,8,1", "COM1:19200,N,8,1", "COM33:19200,N,8,1",
                       "COM65:19200,N,8,1"}
        << QStringList{"COM6:19200,N,8,1 — Verknüpfung → /dev/pts/4 — belegt",
                       "COM7:19200,N,8,1 — Verknüpfung → /tmp/capture.dat — keine serielle Leitung",
                       "COM1:19200,N,8,1 — /dev/ttyS0 (7) — kein Zugriff",
                       "COM33:19200,N,8,1 — /dev/ttyUSB0, FT232R USB UART (A1B2C3) — kein Zugriff – Gruppe dialout?",
                       "COM65:19200,N,8,1 — /dev/ttyACM0, Pico — belegt"};
}

void PortChoicesTest::listed()
{
    QFETCH(PortSurvey, survey);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, shown);
    QStringList gotTexts, gotShown;
    for (const devlink::PortChoice& choice : devlink::ListPortChoices(survey, Settings)) {
        gotTexts << choice.PortText;
        gotShown << choice.Shown;
    }
    // The shown lines are compared first: they hold the device and its mark too, so a failure here
    // tells more than the bare port texts would.
    QCOMPARE(gotShown, shown);
    QCOMPARE(gotTexts, texts);
}

QTEST_GUILESS_MAIN(PortChoicesTest)
#include "test_portchoices.moc"
