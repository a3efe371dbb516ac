// SPDX-License-Identifier: GPL-3.0-or-later
// The serial routines over a real pseudo-terminal published as COM6.
#include "link/LineState.h"
#include "link/PortDevice.h"
#include "link/RS232.h"
#include "sim/PseudoTerminal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Reads exactly n bytes from fd, waiting at most a few seconds in all.
QByteArray ReadExactly(int fd, int n)
{
    // The bytes already received are returned when time runs out, so a shortfall shows up in the
    // caller's comparison. One read takes whatever is there up to the buffer size, so surplus
    // bytes come back too and also fail it.
    QByteArray bytes;
    QElapsedTimer clock;
    clock.start();
    while (bytes.size() < n && clock.elapsed() < 5000) {
        pollfd ready{fd, POLLIN, 0};
        // Waiting in slices of 100 ms brings the loop back to the 5000 ms limit even when nothing
        // arrives.
        if (poll(&ready, 1, 100) <= 0)
            continue;
        char buffer[512];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        bytes.append(buffer, got);
    }
    return bytes;
}

// Fills the line towards the device until the driver takes no more, even after passing on what
// it holds.
void FillLine(int portFd)
{
    // Zeros differ from the marker bytes 0x5A and 0x33 that the test sends afterwards.
    const QByteArray zeros(4096, '\0');
    pollfd writable{portFd, POLLOUT, 0};
    // The inner loop relies on a non-blocking descriptor, where a full line makes write() fail
    // instead of wait. The driver may then pass some bytes on and have room again, so the line
    // counts as full when it has not become writable for 300 ms.
    do {
        while (::write(portFd, zeros.constData(), zeros.size()) > 0) {
        }
    } while (poll(&writable, 1, 300) > 0);
}

// Everything the master side can read now and until it has been quiet for a moment.
QByteArray ReadAll(int fd)
{
    QByteArray bytes;
    pollfd ready{fd, POLLIN, 0};
    // Ends once 200 ms pass without a byte, or when reading fails.
    while (poll(&ready, 1, 200) > 0) {
        char buffer[4096];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        bytes.append(buffer, got);
    }
    return bytes;
}

} // namespace

// The tests open COM6 through link_, while a pseudo-terminal stands in for the device: its slave
// side is what the link leads to, its master side is where bytes are read and written. On Linux
// the master also shows and sets the termios state of the slave, which is how line settings are
// checked from outside.
class RS232Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void defaultTextAppliesLineSettings();
    void lineSettingsOfTermios_data();
    void lineSettingsOfTermios();
    void unnamedSettingsStayAsTheLineHadThem_data();
    void unnamedSettingsStayAsTheLineHadThem();
    void unreadableSettingsStillConnect_data();
    void unreadableSettingsStillConnect();
    void everyByteValuePassesBothWays();
    void receiveGivesUpAfterTheReadTimeout();
    void secondOpenOfTheSamePortFails();
    void missingPortOpensNothing_data();
    void missingPortOpensNothing();
    void twoPortsAreApart();
    void sendReturnsAtOnceAndGivesUpAfterTheWriteTimeout();
    void nonSerialTargetIsNeverOpened_data();
    void nonSerialTargetIsNeverOpened();

private:
    QTemporaryDir config_;
    std::unique_ptr<sim::PseudoTerminal> pty_;
    // One object serves all tests and is not closed between them, so an OpenPort() call often
    // meets a port that is still open.
    devlink::RS232 link_;
};

void RS232Test::initTestCase()
{
    QVERIFY(config_.isValid());
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    // The folder is made once; init() renews just the COM6 link in it.
    QVERIFY(QDir().mkpath(devlink::PortLinkFolder()));
}

void RS232Test::init()
{
    pty_ = std::make_unique<sim::PseudoTerminal>();
    QVERIFY(pty_->IsOpen());
    const QString link = devlink::PortLinkFolder() + QStringLiteral("/COM6");
    // The new terminal may have another slave path, and QFile::link() does not overwrite, so the
    // old link goes first.
    QFile::remove(link);
    QVERIFY(QFile::link(pty_->SlavePath(), link));
    link_.SetPortTimeouts(devlink::RS232::ReadTimeoutConstant);
}

void RS232Test::defaultTextAppliesLineSettings()
{
    QCOMPARE(link_.OpenPort(QStringLiteral("COM6:19200,N,8,1")), 1);
    termios line{};
    QCOMPARE(tcgetattr(pty_->MasterFd(), &line), 0);
    QCOMPARE(cfgetospeed(&line), speed_t(B19200));
    QCOMPARE(cfgetispeed(&line), speed_t(B19200));
    // CSIZE covers several bits that together form one value, so the field is masked out and
    // compared as a whole.
    QCOMPARE(line.c_cflag & CSIZE, tcflag_t(CS8));
    QCOMPARE(line.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
    // Any of these would alter or swallow received bytes: ICRNL turns 13 into 10, ISTRIP clears
    // the top bit, IXON takes 0x11 and 0x13 as flow control.
    QCOMPARE(line.c_iflag & (IXON | IXOFF | INPCK | ISTRIP | ICRNL | INLCR | IGNCR), tcflag_t(0));
    // ICANON would hold input back until a line end, ECHO would send it back to the device, and
    // ISIG would turn bytes such as 0x03 into signals.
    QCOMPARE(line.c_lflag & (ICANON | ECHO | ISIG), tcflag_t(0));
    QCOMPARE(line.c_oflag & OPOST, tcflag_t(0));

    // A pseudo-terminal keeps 8 data bits and no parity whatever is asked; baud and stop bits show.
    QCOMPARE(link_.OpenPort(QStringLiteral("COM6:2400,E,7,2")), 1);
    QCOMPARE(tcgetattr(pty_->MasterFd(), &line), 0);
    QCOMPARE(cfgetospeed(&line), speed_t(B2400));
    QCOMPARE(line.c_cflag & CSTOPB, tcflag_t(CSTOPB));
}

void RS232Test::lineSettingsOfTermios_data()
{
    // A pseudo-terminal keeps 8N whatever is set, so parity and data bits are read from made-up lines.
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("settings"); // baud (0: none), parity, data bits, stop bits
    QTest::newRow("8N1") << int(B19200) << int(CS8) << "19200,N,8,1";
    QTest::newRow("7E2") << int(B2400) << int(CS7 | PARENB | CSTOPB) << "2400,E,7,2";
    QTest::newRow("odd") << int(B9600) << int(CS8 | PARENB | PARODD) << "9600,O,8,1";
    // With CMSPAR set, PARODD no longer selects odd but mark parity. Without PARODD, as in the
    // next row, it is space.
    QTest::newRow("mark") << int(B9600) << int(CS6 | PARENB | PARODD | CMSPAR) << "9600,M,6,1";
    QTest::newRow("space") << int(B115200) << int(CS5 | PARENB | CMSPAR) << "115200,S,5,1";
    // B0 is no usable rate, so the baud rate may be absent; the test writes that as 0.
    QTest::newRow("speed without a number") << int(B0) << int(CS8) << "0,N,8,1";
}

void RS232Test::lineSettingsOfTermios()
{
    QFETCH(int, speed);
    QFETCH(int, flags);
    QFETCH(QString, settings);
    termios line{};
    // The flags go in before the speed: Linux keeps the output speed in bits of c_cflag, and
    // assigning the flags afterwards would wipe it.
    line.c_cflag = static_cast<tcflag_t>(flags);
    QCOMPARE(cfsetospeed(&line, static_cast<speed_t>(speed)), 0);
    const devlink::LineSettings read = devlink::LineSettingsOf(line);
    // Indexed by the value of ParityMode, so the letters must follow the order of the enumeration:
    // none, even, odd, mark, space.
    constexpr char Parities[] = "NEOMS";
    const QString seen = QStringLiteral("%1,%2,%3,%4")
                             .arg(read.BaudRate.value_or(0))
                             .arg(QLatin1Char(Parities[static_cast<int>(read.Parity.value())]))
                             .arg(read.DataBits.value())
                             .arg(read.StopBits.value() == devlink::StopBitCount::Two ? 2 : 1);
    QCOMPARE(seen, settings);
}

// The expected values come either from the text or from this starting state.
void RS232Test::unnamedSettingsStayAsTheLineHadThem_data()
{
    // The line starts at 4800 baud with 2 stop bits, set through termios before the open.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("speed");
    QTest::addColumn<bool>("twoStopBits");
    QTest::newRow("no settings") << "COM6" << int(B4800) << true;
    QTest::newRow("baud only") << "COM6:19200" << int(B19200) << true;
    QTest::newRow("nothing understood") << "COM6:x,y,z,w" << int(B4800) << true;
    // The refused stop bits leave the line at its 2, while the baud rate from the same text is
    // still applied.
    QTest::newRow("host refuses 1.5 stop bits") << "COM6:2400,N,8,1.5" << int(B2400) << true;
    QTest::newRow("all given") << "COM6:19200,N,8,1" << int(B19200) << false;
}

void RS232Test::unnamedSettingsStayAsTheLineHadThem()
{
    QFETCH(QString, text);
    QFETCH(int, speed);
    QFETCH(bool, twoStopBits);
    termios line{};
    QCOMPARE(tcgetattr(pty_->MasterFd(), &line), 0);
    // 4800 baud and 2 stop bits differ from the 9600 baud and 1 stop bit a QSerialPort starts
    // with, so settings left alone can be told from defaults written over them.
    QCOMPARE(cfsetspeed(&line, B4800), 0);
    line.c_cflag |= CSTOPB;
    // Set through the master, but it is the slave's state that changes, as the opening port will
    // find it.
    QCOMPARE(tcsetattr(pty_->MasterFd(), TCSANOW, &line), 0);

    QCOMPARE(link_.OpenPort(text), 1);
    QCOMPARE(tcgetattr(pty_->MasterFd(), &line), 0);
    QCOMPARE(int(cfgetospeed(&line)), speed);
    QCOMPARE((line.c_cflag & CSTOPB) != 0, twoStopBits);
}

// Settings that cannot be read must not keep a port from opening. Sending a byte shows that the
// connection also works.
void RS232Test::unreadableSettingsStillConnect_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("no colon") << "COM6";
    QTest::newRow("garbage") << "COM6:fast,X,9,3";
    QTest::newRow("1.5 stop bits") << "COM6:19200,N,8,1.5";
    QTest::newRow("lower case name") << "com6:19200,N,8,1";
}

void RS232Test::unreadableSettingsStillConnect()
{
    QFETCH(QString, text);
    QCOMPARE(link_.OpenPort(text), 1);
    link_.SendByte(0x5A);
    QCOMPARE(ReadExactly(pty_->MasterFd(), 1), QByteArray(1, '\x5A'));
}

void RS232Test::everyByteValuePassesBothWays()
{
    QCOMPARE(link_.OpenPort(QStringLiteral("COM6:19200,N,8,1")), 1);
    // All 256 values in order, used as the expected result in both directions, so lost, changed or
    // swapped bytes show up.
    QByteArray all;
    for (int value = 0; value < 256; ++value)
        all.append(static_cast<char>(value));

    for (int value = 0; value < 256; ++value)
        link_.SendByte(value + 0x300); // only the low 8 bits go out
    QCOMPARE(ReadExactly(pty_->MasterFd(), 256), all);

    QCOMPARE(::write(pty_->MasterFd(), all.constData(), all.size()), ssize_t(256));
    QByteArray received;
    for (int i = 0; i < 256; ++i) {
        const int byte = link_.ReceiveByte();
        // The result is an int so that the byte 0xFF arrives as 255 and stays distinct from -1,
        // which means that nothing was received.
        QVERIFY2(byte >= 0 && byte <= 255, qPrintable(QString::number(i)));
        received.append(static_cast<char>(byte));
    }
    QCOMPARE(received, all);
}

void RS232Test::receiveGivesUpAfterTheReadTimeout()
{
    QCOMPARE(link_.OpenPort(QStringLiteral("COM6:19200,N,8,1")), 1);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(link_.ReceiveByte(), -1);
    const qint64 waited = clock.elapsed();
    // At least 70 ms shows that the call really waited. The upper limit is generous, to allow for
    // a busy machine.
    QVERIFY2(waited >= 70 && waited < 2000, qPrintable(QString::number(waited)));
}

void RS232Test::secondOpenOfTheSamePortFails()
{
    QCOMPARE(link_.OpenPort(QStringLiteral("COM6:19200,N,8,1")), 1);
    // Opened by the slave path and not by way of COM6, so what refuses the second open is tied to
    // the device, not to the port name.
    QSerialPort other(pty_->SlavePath());
    QVERIFY(!other.open(QIODevice::ReadWrite));
}

void RS232Test::missingPortOpensNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("no such device") << "COM7:19200,N,8,1";
    QTest::newRow("empty") << "";
    QTest::newRow("not a COM name") << "LPT1:19200,N,8,1";
}

void RS232Test::missingPortOpensNothing()
{
    QFETCH(QString, text);
    // OpenPort() returns 0 for failure and 1 for success.
    QCOMPARE(link_.OpenPort(text), 0);
    QCOMPARE(link_.ReceiveByte(), -1); // no port: at once, not after a time-out
    link_.SendByte(1);                 // ignored
    // In a full run link_ still holds the port of the test before. The null handle therefore also
    // shows that a failed open does not leave the old port in place.
    QVERIFY(link_.PortHandle() == nullptr);
}

// Each port is its own object: opening, using and closing one leaves the other as it was.
void RS232Test::twoPortsAreApart()
{
    sim::PseudoTerminal second;
    QVERIFY(second.IsOpen());
    const QString link = devlink::PortLinkFolder() + QStringLiteral("/COM7");
    QFile::remove(link);
    QVERIFY(QFile::link(second.SlavePath(), link));
    // Declared after the terminal it uses, so it is destroyed first and closes its port while the
    // terminal still exists.
    devlink::RS232 other;
    other.SetPortTimeouts(devlink::RS232::ReadTimeoutConstant);

    QCOMPARE(link_.OpenPort(QStringLiteral("COM6:19200,N,8,1")), 1);
    QCOMPARE(other.OpenPort(QStringLiteral("COM7:19200,N,8,1")), 1);
    link_.SendByte(0x11);
    other.SendByte(0x22);
    QCOMPARE(ReadExactly(pty_->MasterFd(), 1), QByteArray(1, '\x11'));
    QCOMPARE(ReadExactly(second.MasterFd(), 1), QByteArray(1, '\x22'));

    other.ClosePort();
    QVERIFY(other.PortHandle() == nullptr);
    QVERIFY(link_.PortHandle() != nullptr);
    // After the other port has closed, a byte from the first device still gets through.
    QCOMPARE(::write(pty_->MasterFd(), "\x33", 1), ssize_t(1));
    QCOMPARE(link_.ReceiveByte(), 0x33);
    QCOMPARE(other.OpenPort(QStringLiteral("COM9:19200,N,8,1")), 0);
    // The failed open of COM9 is recorded in the other object alone.
    QCOMPARE(link_.OpenFailure(), QString());
    // init() renews only COM6, so this link would otherwise remain and point to a terminal that is
    // gone.
    QFile::remove(link);
}

// A line the device does not drain: the byte waits in the port while the caller goes on, and is
// dropped once the write time-out has passed, so it never reaches the device late.
void RS232Test::sendReturnsAtOnceAndGivesUpAfterTheWriteTimeout()
{
    QCOMPARE(link_.OpenPort(QStringLiteral("COM6:19200,N,8,1")), 1);
    QSerialPort* port = link_.PortHandle();
    // Writes to the descriptor directly, past the buffer of QSerialPort, so that the driver's own
    // buffer is what fills up.
    FillLine(port->handle());
    link_.SendByte(0x5A);
    // With no room in the driver, the byte is still in the port's buffer when SendByte() has
    // returned.
    QCOMPARE(port->bytesToWrite(), qint64(1));
    // The macro runs the event loop while it waits, which the port's timers and notifiers need in
    // order to drop the byte.
    QTRY_COMPARE_WITH_TIMEOUT(port->bytesToWrite(), qint64(0), 5000);
    QVERIFY(link_.PortHandle() != nullptr);

    // Reading out the zeros does two things: it shows that the dropped byte was not among them,
    // and it makes room for the next one.
    QVERIFY(!ReadAll(pty_->MasterFd()).contains('\x5A'));
    link_.SendByte(0x33);
    // The first byte after the gap is the new one, so the port is usable again and nothing old was
    // sent ahead of it.
    QCOMPARE(ReadExactly(pty_->MasterFd(), 1), QByteArray(1, '\x33'));
}

void RS232Test::nonSerialTargetIsNeverOpened_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("regular file") << "file";
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("character device of another class") << "null";
}

// COM6 re-pointed at something that is no serial line: not opened at all, so not for writing.
void RS232Test::nonSerialTargetIsNeverOpened()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QByteArray target = QFile::encodeName(dir.filePath(QStringLiteral("target")));
    if (kind == QStringLiteral("file")) {
        QFile file(QString::fromLocal8Bit(target));
        // The file is closed at the end of this block, before the watch for opens is set up.
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (kind == QStringLiteral("fifo")) {
        QCOMPARE(::mkfifo(target.constData(), 0666), 0);
    } else if (::mknod(target.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        // Creating a device node usually needs root. A node of its own is made so that the watch
        // does not count other programs opening a shared one.
        QSKIP("making a device node needs the right to");
    }
    const QString link = devlink::PortLinkFolder() + QStringLiteral("/COM6");
    QFile::remove(link);
    QVERIFY(QFile::link(QString::fromLocal8Bit(target), link));

    // Non-blocking, so that the read at the end returns -1 at once when no event is waiting.
    const int events = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(events >= 0);
    // A failing check returns from the test early, and the guard closes the descriptor in that
    // case too.
    const auto closeEvents = qScopeGuard([events] { ::close(events); });
    // The watch starts after the target is made and before OpenPort(), so an event can come from
    // the open under test but not from the preparation.
    QVERIFY(inotify_add_watch(events, target.constData(), IN_OPEN) >= 0);

    QCOMPARE(link_.OpenPort(QStringLiteral("COM6:19200,N,8,1")), 0);
    // Only the ending of the message is compared, which leaves open how the port is named in front
    // of it.
    QVERIFY2(link_.OpenFailure().endsWith(QStringLiteral(": keine serielle Leitung")), qPrintable(link_.OpenFailure()));
    char buffer[256];
    QCOMPARE(::read(events, buffer, sizeof buffer), ssize_t(-1)); // no open seen
}

QTEST_GUILESS_MAIN(RS232Test)
#include "test_rs232.moc"
