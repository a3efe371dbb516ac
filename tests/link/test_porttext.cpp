// SPDX-License-Identifier: GPL-3.0-or-later
// Port text: split into name and settings, the name as typed, settings parsed, names mapped to
// devices.
#include "link/PortDevice.h"
#include "link/PortText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using devlink::ParityMode;
using devlink::StopBitCount;

// QTest carries column values through Qt's meta-type system, so the optional types used as columns
// in settings_data() are declared to it here.
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<ParityMode>)
Q_DECLARE_METATYPE(std::optional<StopBitCount>)

class PortTextTest : public QObject {
    Q_OBJECT

private slots:
    // QTest calls init() before each test function, and again before each data row, so the
    // variable is in place whenever a name is mapped.
    void init();
    void split_data();
    void split();
    void settings_data();
    void settings();
    void deviceTable_data();
    void deviceTable();
    void typedName_data();
    void typedName();
    void nameRunsOn_data();
    void nameRunsOn();
    void comNumber_data();
    void comNumber();
    // This test and the next stay behind deviceTable(): QTest runs slots in the order they are
    // declared, and the COM6 and COM99 links made here remain in config_. Run earlier, they would
    // answer where the table rows expect /dev/ttyS5 and an empty path.
    void linkFolderComesFirst();
    void leftoverLinkCountsAsAbsent();

private:
    // One folder serves the whole run and is deleted with the test object. Nothing empties it
    // between tests.
    QTemporaryDir config_;
};

void PortTextTest::init()
{
    // An invalid temporary folder has no usable path, so the test stops before the variable is set
    // from it.
    QVERIFY(config_.isValid());
    // Moves the link folder into the temporary one, so links in the user's own configuration
    // neither change the results nor get touched.
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
}

void PortTextTest::split_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("settings");
    QTest::newRow("default") << "COM6:19200,N,8,1"
                             << "COM6"
                             << "19200,N,8,1";
    // The fifth character is 2, so the name is COM12 with the prefix, the colon in sixth place is
    // dropped and the settings start at the seventh character.
    QTest::newRow("two digits") << "COM12:9600,N,8,1"
                                << "\\\\.\\COM12"
                                << "9600,N,8,1";
    // A text shorter than five characters takes the prefixed form too, so COM6 without a colon
    // comes back with the prefix and COM6: without it.
    QTest::newRow("no colon") << "COM6"
                              << "\\\\.\\COM6"
                              << "";
    QTest::newRow("empty") << ""
                           << "\\\\.\\"
                           << "";
    QTest::newRow("colon at 5, nothing after") << "COM6:"
                                               << "COM6"
                                               << "";
    // The cut does not look for the colon: the first five characters are :1920, the following 0 is
    // dropped and ,N remains as settings.
    QTest::newRow("colon first") << ":19200,N"
                                 << "\\\\.\\:1920"
                                 << ",N";
    // The third digit sits where the separator is expected and is lost, which leaves COM12 and
    // :9600. NameRunsOn() exists to tell such texts apart.
    QTest::newRow("three digits") << "COM123:9600"
                                  << "\\\\.\\COM12"
                                  << ":9600";
    QTest::newRow("lower case") << "com7:2400,E,7,2"
                                << "com7"
                                << "2400,E,7,2";
    QTest::newRow("path") << "/dev/ttyUSB0:19200,N,8,1"
                          << "/dev/ttyUSB0"
                          << "19200,N,8,1";
    QTest::newRow("path, baud only") << "/dev/pts/4:9600"
                                     << "/dev/pts/4"
                                     << "9600";
    QTest::newRow("path without settings") << "/dev/ttyUSB0"
                                           << "/dev/ttyUSB0"
                                           << "";
    QTest::newRow("path, colon at the end") << "/dev/ttyACM1:"
                                            << "/dev/ttyACM1"
                                            << "";
    // Blank fields still count as settings, so a path can be given with parity and stop bits
    // alone.
    QTest::newRow("path, blank fields") << "/dev/ttyS1:,E,,2"
                                        << "/dev/ttyS1"
                                        << ",E,,2";
    // These device names contain colons themselves. The last one separates, because 115200,N,8,1
    // reads as settings.
    QTest::newRow("colons inside the path") << "/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0:115200,N,8,1"
                                            << "/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0"
                                            << "115200,N,8,1";
    // Here 1.0-port0 follows the last colon. That is no settings text, so the whole text stays the
    // name.
    QTest::newRow("colons inside, no settings") << "/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0"
                                                << "/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0"
                                                << "";
    QTest::newRow("path, settings not understood") << "/dev/ttyUSB0:schnell"
                                                   << "/dev/ttyUSB0:schnell"
                                                   << "";
    // Four fields are the most that count as settings. With a fifth the colon is taken as part of
    // the path.
    QTest::newRow("path, five fields") << "/dev/ttyUSB0:19200,N,8,1,1"
                                       << "/dev/ttyUSB0:19200,N,8,1,1"
                                       << "";
    // Both rules would cut this text at the same place, since the colon is also the fifth
    // character.
    QTest::newRow("path of four characters") << "/dev:19200"
                                             << "/dev"
                                             << "19200";
}

void PortTextTest::typedName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::newRow("prefixed") << "\\\\.\\COM12"
                              << "COM12";
    QTest::newRow("four characters") << "COM6"
                                     << "COM6";
    QTest::newRow("prefix alone") << "\\\\.\\"
                                  << "";
    QTest::newRow("only the first prefix") << "\\\\.\\\\\\.\\C"
                                           << "\\\\.\\C";
    QTest::newRow("not at the start") << "C\\\\.\\OM1"
                                      << "C\\\\.\\OM1";
    QTest::newRow("path") << "/dev/ttyUSB0"
                          << "/dev/ttyUSB0";
}

void PortTextTest::typedName()
{
    QFETCH(QString, name);
    // QTEST compares with the value the current row holds in the named column.
    QTEST(devlink::TypedPortName(name), "typed");
}

// A valid name is COM in either case followed by 1 to 99 without a leading zero, and nothing
// before or after it.
void PortTextTest::comNumber_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number"); // 0: not a port name
    QTest::newRow("COM1") << "COM1" << 1;
    QTest::newRow("COM99") << "COM99" << 99;
    QTest::newRow("lower case") << "com6" << 6;
    QTest::newRow("mixed case") << "cOm42" << 42;
    QTest::newRow("COM0") << "COM0" << 0;
    QTest::newRow("leading zero") << "COM06" << 0;
    QTest::newRow("COM100") << "COM100" << 0;
    // A regular expression ending in $ would also match before a final newline, so this row
    // demands a match of the whole text.
    QTest::newRow("trailing newline") << "COM6\n" << 0;
    QTest::newRow("leading space") << " COM6" << 0;
    // The prefix is not accepted here, although deviceTable_data() expects prefixed names to map.
    // It has to come off before the number is read.
    QTest::newRow("prefixed") << "\\\\.\\COM6" << 0;
    QTest::newRow("no number") << "COM" << 0;
    QTest::newRow("other name") << "LPT1" << 0;
}

void PortTextTest::comNumber()
{
    QFETCH(QString, name);
    QFETCH(int, number);
    // An absent number becomes 0, which cannot be mistaken for a valid one because the numbers
    // start at 1.
    QCOMPARE(devlink::ComPortNumber(name).value_or(0), number);
}

void PortTextTest::split()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(QString, settings);
    const devlink::PortTextParts parts = devlink::SplitPortText(text);
    QCOMPARE(parts.PortName, name);
    QCOMPARE(parts.Settings, settings);
}

void PortTextTest::settings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<int>>("baud");
    QTest::addColumn<std::optional<ParityMode>>("parity");
    QTest::addColumn<std::optional<int>>("dataBits");
    QTest::addColumn<std::optional<StopBitCount>>("stopBits");
    // QTest checks the type of a value against its column, so the empty values need the full
    // optional type; a bare std::nullopt would not fit.
    const std::optional<int> none;
    const std::optional<ParityMode> noParity;
    const std::optional<StopBitCount> noStop;
    QTest::newRow("default") << "19200,N,8,1" << std::optional(19200) << std::optional(ParityMode::None)
                             << std::optional(8) << std::optional(StopBitCount::One);
    QTest::newRow("even, 7, 2") << "9600,e,7,2" << std::optional(9600) << std::optional(ParityMode::Even)
                                << std::optional(7) << std::optional(StopBitCount::Two);
    QTest::newRow("odd, 1.5") << "1200,O,5,1.5" << std::optional(1200) << std::optional(ParityMode::Odd)
                              << std::optional(5) << std::optional(StopBitCount::OneAndHalf);
    // Fields that the text does not reach stay empty instead of getting a default.
    QTest::newRow("mark and space") << "300,M" << std::optional(300) << std::optional(ParityMode::Mark) << none
                                    << noStop;
    QTest::newRow("spaces") << " 4800 , S , 6 , 1 " << std::optional(4800) << std::optional(ParityMode::Space)
                            << std::optional(6) << std::optional(StopBitCount::One);
    QTest::newRow("empty") << "" << none << noParity << none << noStop;
    // Each field is refused for itself: no number, no parity letter, 9 data bits, 3 stop bits.
    QTest::newRow("garbage") << "fast,X,9,3" << none << noParity << none << noStop;
    // A refused field does not spoil its neighbours: -5 and 4 are dropped while N and 1 are kept.
    QTest::newRow("negative baud, 4 bits")
        << "-5,N,4,1" << none << std::optional(ParityMode::None) << none << std::optional(StopBitCount::One);
    QTest::newRow("baud only") << "115200" << std::optional(115200) << noParity << none << noStop;
}

void PortTextTest::settings()
{
    QFETCH(QString, text);
    QFETCH(std::optional<int>, baud);
    QFETCH(std::optional<ParityMode>, parity);
    QFETCH(std::optional<int>, dataBits);
    QFETCH(std::optional<StopBitCount>, stopBits);
    const devlink::LineSettings parsed = devlink::ParseLineSettings(text);
    // Optionals are compared, not their contents: two empty ones are equal, and an empty one
    // differs from any value, 0 included. A field left out therefore cannot pass as a zero.
    QVERIFY(parsed.BaudRate == baud);
    QVERIFY(parsed.Parity == parity);
    QVERIFY(parsed.DataBits == dataBits);
    QVERIFY(parsed.StopBits == stopBits);
}

// The question is whether a COM name goes on after the five characters SplitPortText() keeps.
// COM100 would be cut to COM10, another port, so it has to be caught before the cut name is used.
void PortTextTest::nameRunsOn_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("runsOn");
    QTest::newRow("COM100") << "COM100" << true;
    QTest::newRow("COM10x") << "COM10x" << true;
    QTest::newRow("COM10999") << "COM10999" << true;
    QTest::newRow("COM10.5 with settings") << "COM10.5:19200,N,8,1" << true;
    QTest::newRow("COM109 with settings") << "COM109:9600" << true;
    // The split drops the sixth character whatever it is and would give COM10 and 9600 here.
    // Anything but a colon in that place still counts as running on.
    QTest::newRow("five characters, then a comma") << "COM10,9600" << true;
    QTest::newRow("five characters") << "COM10" << false;
    QTest::newRow("five characters and settings") << "COM10:19200,N,8,1" << false;
    QTest::newRow("four characters and settings") << "COM6:19200,N,8,1" << false;
    QTest::newRow("four characters") << "COM6" << false;
    QTest::newRow("four and junk") << "COM6x" << false; // no COM name, opens nothing anyway
    QTest::newRow("empty") << "" << false;
    QTest::newRow("a device path") << "/dev/ttyUSB0:9600" << false;
}

void PortTextTest::nameRunsOn()
{
    QFETCH(QString, text);
    QFETCH(bool, runsOn);
    QCOMPARE(devlink::NameRunsOn(text), runsOn);
}

// The table has three blocks of 32: COM1 to COM32 are ttyS0 to ttyS31, COM33 to COM64 ttyUSB0 to
// ttyUSB31, COM65 to COM96 ttyACM0 to ttyACM31. COM12 gives 12 - 1 = 11, COM64 gives 64 - 33 = 31.
// The rows at the block ends catch an offset that is wrong by one. An empty result means no
// device.
void PortTextTest::deviceTable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("device");
    QTest::newRow("COM1") << "COM1"
                          << "/dev/ttyS0";
    QTest::newRow("COM6") << "COM6"
                          << "/dev/ttyS5";
    QTest::newRow("prefixed COM12") << "\\\\.\\COM12"
                                    << "/dev/ttyS11";
    QTest::newRow("COM32") << "COM32"
                           << "/dev/ttyS31";
    QTest::newRow("COM33") << "COM33"
                           << "/dev/ttyUSB0";
    QTest::newRow("COM64") << "\\\\.\\COM64"
                           << "/dev/ttyUSB31";
    QTest::newRow("COM65") << "COM65"
                           << "/dev/ttyACM0";
    QTest::newRow("COM96") << "COM96"
                           << "/dev/ttyACM31";
    QTest::newRow("lower case") << "com3"
                                << "/dev/ttyS2";
    // COM97 to COM99 are valid names beyond the last block, so they lead somewhere only through a
    // link.
    QTest::newRow("COM97 needs a link") << "COM97"
                                        << "";
    QTest::newRow("COM99 needs a link") << "\\\\.\\COM99"
                                        << "";
    QTest::newRow("COM0") << "COM0"
                          << "";
    QTest::newRow("leading zero") << "COM06"
                                  << "";
    QTest::newRow("COM100") << "COM100"
                            << "";
    QTest::newRow("prefix alone") << "\\\\.\\"
                                  << "";
    QTest::newRow("other name") << "LPT1"
                                << "";
    QTest::newRow("path") << "/dev/ttyS0"
                          << "/dev/ttyS0";
    // Mapping a path does not ask whether the device exists; the name is returned either way.
    QTest::newRow("missing path") << "/dev/ttyUSB9"
                                  << "/dev/ttyUSB9";
    QTest::newRow("path made clean") << "/dev//ttyUSB9/."
                                     << "/dev/ttyUSB9";
    QTest::newRow("dot-dot inside /dev") << "/dev/pts/../ttyUSB9"
                                         << "/dev/ttyUSB9";
    // Shows that the path is cleaned before its folder is checked. Compared as typed it would
    // begin with /dev/, but it leads to /etc/passwd.
    QTest::newRow("path out of /dev") << "/dev/../etc/passwd"
                                      << "";
    // The zero is appended as a QChar because the expected name must differ by that character
    // alone. C file functions stop at a zero, so the name checked and the name opened would not be
    // the same. The null QString equals an empty one in the comparison.
    QTest::newRow("zero in the name") << QStringLiteral("/dev/ttyUSB9") + QChar(0) << QString();
    // Cleaning removes the part with the zero together with the dot-dot, so the zero must be
    // looked for in the text as it was before cleaning.
    QTest::newRow("zero in a part dot-dot takes away")
        << QStringLiteral("/dev/pts") + QChar(0) + QStringLiteral("/../ttyUSB9") << QString();
    QTest::newRow("/dev itself") << "/dev"
                                 << "";
    QTest::newRow("path elsewhere") << "/tmp/ttyUSB0"
                                    << "";
    QTest::newRow("relative path") << "dev/ttyUSB0"
                                   << "";
    QTest::newRow("trailing junk") << "COM6x"
                                   << "";
    QTest::newRow("trailing newline") << "com6\n"
                                      << "";
    QTest::newRow("leading space") << " COM6"
                                   << "";
}

void PortTextTest::deviceTable()
{
    QFETCH(QString, name);
    QFETCH(QString, device);
    QCOMPARE(devlink::PortDevicePath(name), device);
}

// Checks the order of lookup: a link in the folder wins over the table, and the table answers
// where there is no link.
void PortTextTest::linkFolderComesFirst()
{
    QVERIFY(QDir().mkpath(devlink::PortLinkFolder()));
    QFile target(config_.filePath(QStringLiteral("device")));
    QVERIFY(target.open(QIODevice::WriteOnly));
    target.close();
    // COM6 also has a table entry, which the link must override. COM99 has none, so for it the
    // link is the sole way to a device.
    for (const char* linkName : {"COM6", "COM99"})
        QVERIFY(QFile::link(target.fileName(), devlink::PortLinkFolder() + QLatin1Char('/') + QLatin1String(linkName)));

    // The temporary folder may itself be reached through a symbolic link, so the expected path is
    // resolved as well. This has to happen while the file exists, because canonicalFilePath() is
    // empty for a missing one.
    const QString real = QFileInfo(target.fileName()).canonicalFilePath();
    QCOMPARE(devlink::PortDevicePath(QStringLiteral("COM6")), real);
    // Prefix and lower case are gone before the folder is searched: the link found is named COM99.
    QCOMPARE(devlink::PortDevicePath(QStringLiteral("\\\\.\\com99")), real);
    QCOMPARE(devlink::PortDevicePath(QStringLiteral("COM7")), QStringLiteral("/dev/ttyS6"));

    // A link whose device is gone names that device, not the table's.
    QVERIFY(target.remove());
    // The file is gone, so its canonical path would now be empty and the absolute one is compared
    // instead.
    QCOMPARE(devlink::PortDevicePath(QStringLiteral("COM6")), QFileInfo(target.fileName()).absoluteFilePath());
}

// What a killed simulated device leaves behind: the link and an id file nobody holds locked.
void PortTextTest::leftoverLinkCountsAsAbsent()
{
    QVERIFY(QDir().mkpath(devlink::PortLinkFolder()));
    const QString link = devlink::PortLinkFolder() + QStringLiteral("/COM6");
    // The test before may have left a COM6 link, and QFile::link() does not replace an existing
    // one.
    QFile::remove(link);
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), link));
    // A link without an id file beside it counts as set by hand and is followed.
    QCOMPARE(devlink::PortDevicePath(QStringLiteral("COM6")), QStringLiteral("/dev/null"));

    // A child that ends at once supplies a process id that was real but no longer belongs to
    // anything. It leaves through _exit() so that it does not run the exit handlers or flush the
    // buffers copied from the parent.
    const pid_t ended = fork();
    if (ended == 0)
        _exit(0);
    // Until it is waited for, an ended child remains as a zombie and its id still exists.
    QCOMPARE(waitpid(ended, nullptr, 0), ended);
    QFile pidFile(link + QStringLiteral(".pid"));
    QVERIFY(pidFile.open(QIODevice::WriteOnly));
    pidFile.write(QByteArray::number(ended) + '\n');
    pidFile.close();
    // The id file is there but unlocked, so the link is passed over and the table answers with 6 -
    // 1 = 5.
    QCOMPARE(devlink::PortDevicePath(QStringLiteral("COM6")), QStringLiteral("/dev/ttyS5"));

    // A running process's id proves nothing without the lock its writer holds: pids are reused.
    QVERIFY(pidFile.open(QIODevice::WriteOnly));
    pidFile.write("1\n");
    pidFile.close();
    QCOMPARE(devlink::PortDevicePath(QStringLiteral("COM6")), QStringLiteral("/dev/ttyS5"));
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    // A flock() lock belongs to the open file, not to the process, so a second open within this
    // same process finds it held. That lets the test play the device that is still running.
    QCOMPARE(::flock(pidFile.handle(), LOCK_EX | LOCK_NB), 0);
    QCOMPARE(devlink::PortDevicePath(QStringLiteral("COM6")), QStringLiteral("/dev/null"));
    // Closing releases the lock, so the next result cannot come from it.
    pidFile.close();

    // Something else than a regular file where the id file goes is no id file: the user's own link.
    QVERIFY(pidFile.remove());
    // Opening a fifo for reading normally blocks until a writer comes, so a lookup that opened it
    // that way would hang here instead of returning.
    QCOMPARE(::mkfifo(QFile::encodeName(pidFile.fileName()).constData(), 0600), 0);
    QCOMPARE(devlink::PortDevicePath(QStringLiteral("COM6")), QStringLiteral("/dev/null"));
}

// Runs under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(PortTextTest)
#include "test_porttext.moc"
