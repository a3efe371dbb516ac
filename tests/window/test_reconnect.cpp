// SPDX-License-Identifier: GPL-3.0-or-later
// The link coming back: a device killed and plugged in again under the same name, one absent at
// start, a link pointed at something that is no line, and the port changed through the prompt.
#include "link/FolderWatch.h"
#include "link/PortDevice.h"
#include "link/RS232.h"
#include "platform/MaskEdit.h"
#include "platform/Shape.h"
#include "sim/Answer.h"
#include "sim/Device.h"
#include "sim/PortLink.h"
#include "tests/support/DeviceProgram.h"
#include "tests/support/PromptAnswer.h"
#include "tests/support/StandardErrorCapture.h"
#include "tests/support/TestCaptures.h"
#include "tests/support/Wait.h"
#include "window/Application.h"
#include "window/PaintBox.h"
#include "window/Unit1.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QScopeGuard>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The caption of a connected form repeats the typed text behind the arrow, so this and the next
// constant have to change together.
const QString PortText = QStringLiteral("COM6:19200,N,8,1");
const QString Connected = QStringLiteral("Quelvarin V1.19 <=> COM6:19200,N,8,1");
const QString Disconnected = QStringLiteral("Quelvarin V1.19 | disconnected");
const QColor Olive{0x80, 0x80, 0x00};
// The watch follows the file system's events and never polls, so a device it missed would never
// be taken up: the wait is for that event, long enough for a loaded machine.
constexpr int ReconnectMs = 20000;

// A function and not a constant, so that the folder is asked for after initTestCase has set
// XDG_CONFIG_HOME.
QString Com6Link()
{
    return devlink::PortLinkFolder() + QStringLiteral("/COM6");
}

// Shown and exposed after the prompt was answered with text.
std::unique_ptr<TForm1> OpenWindow(const QString& text)
{
    // Queued first, since the constructor below waits in the prompt until it is answered. A window
    // that is not exposed in time gives null, which the callers check with QVERIFY.
    testsupport::AcceptPrompt(text);
    auto form = std::make_unique<TForm1>();
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        return nullptr;
    return form;
}

bool Acquire(TForm1& form)
{
    // True means that no run is going on any more within ten seconds, which also holds if the
    // click started none; callers that need proof of a run compare the samples or what the device
    // received.
    QTest::mouseClick(form.Startsampling, Qt::LeftButton);
    return testsupport::WaitFor([&] { return !form.RunInProgress(); }, 10000);
}

// What a successful open at start gives, and nothing left of the reason.
void VerifyConnectedAsAtStart(TForm1& form, const QString& caption)
{
    // A failing QCOMPARE returns from this helper alone: the failure is recorded, but the calling
    // test carries on.
    QCOMPARE(form.windowTitle(), caption);
    QVERIFY(form.Startsampling->isEnabled());
    // One value does for each caller, as they all connect with 19200,N,8,1.
    QCOMPARE(form.SerialLink().ReadTimeoutMs(), 81);
    QCOMPARE(form.LED1->BrushColor(), Olive);
    QCOMPARE(form.LED1->toolTip(), QString());
    QCOMPARE(form.Startsampling->toolTip(), QString());
}

void VerifyDown(TForm1& form, const QString& reason)
{
    // Expects the same reason on the lamp and on Start, in the exact words, with the device path
    // filled in by the caller.
    QCOMPARE(form.windowTitle(), Disconnected);
    QVERIFY(!form.Startsampling->isEnabled());
    QCOMPARE(form.LED1->toolTip(), reason);
    QCOMPARE(form.Startsampling->toolTip(), reason);
}

} // namespace

// Each test sets up what COM6 leads to, opens a window through an answered prompt and then changes
// the link, the device or the port under it. The window has to follow by itself: the tests wait
// for its caption and then check the rest of its state with VerifyConnectedAsAtStart or
// VerifyDown. Runs started with Acquire show that the link carries data and which device answered.
class ReconnectTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void killedDeviceIsTakenUpAgain();
    void deviceAbsentAtStartIsTakenUp();
    void reasonShown_data();
    void reasonShown();
    void linkToNoLineIsNeverOpened_data();
    void linkToNoLineIsNeverOpened();
    void portChangedThroughThePrompt();
    void cancelKeepsTheLink();
    void portChangeRefusedDuringARun();

private:
    QTemporaryDir config_;
};

void ReconnectTest::initTestCase()
{
    window::SetUpApplication();
    QVERIFY(config_.isValid());
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
}

void ReconnectTest::init()
{
    // Runs before each test function and each data row, so that none starts with what the one
    // before left in this folder.
    QDir(config_.path() + QStringLiteral("/quelvarin")).removeRecursively();
}

void ReconnectTest::killedDeviceIsTakenUpAgain()
{
    // Given a pattern other than the default, so that the samples of this device and of its
    // successor can be told apart.
    auto first = std::make_unique<testsupport::DeviceProgram>(QStringList{"--fast", "--pattern", "counter"});
    QVERIFY(first->Published());
    const auto form = OpenWindow(PortText);
    QVERIFY(form);
    VerifyConnectedAsAtStart(*form, Connected);
    QVERIFY(Acquire(*form));
    // Samples and picture are kept from before the kill, to show that neither the loss nor the new
    // connection touches what the user sees.
    const capture::SampleArray shown = form->Capture.Samples();
    const QImage picture = form->PaintBox1->Picture();
    // Read while the first device is up, because the second one will point the same link at its
    // own terminal.
    const QString device = QFileInfo(Com6Link()).symLinkTarget();

    // Armed before the kill, or the message could come up with nobody there to take it.
    const auto message = testsupport::CaptureNextMessage();
    QVERIFY(first->Kill());
    QVERIFY(testsupport::WaitFor([&] { return !message->isEmpty(); }));
    QCOMPARE(*message, QStringLiteral("Verbindung zum Gerät unterbrochen!"));
    VerifyDown(*form, QStringLiteral("COM6 (%1): Verbindung unterbrochen").arg(device));

    testsupport::DeviceProgram second;
    QVERIFY(second.Published());
    // Nothing is clicked and no prompt is answered here: the window has to notice the new device
    // on its own.
    QVERIFY(testsupport::WaitFor([&] { return form->windowTitle() == Connected; }, ReconnectMs));
    VerifyConnectedAsAtStart(*form, Connected);
    QVERIFY(form->Capture.Samples() == shown);
    QVERIFY(form->PaintBox1->Picture() == picture);

    // The new device answers, with its own pattern.
    QVERIFY(sim::MakeAnswer(0, 0).Samples != shown);
    QVERIFY(Acquire(*form));
    QVERIFY(form->Capture.Samples() == sim::MakeAnswer(0, 0).Samples);
}

void ReconnectTest::deviceAbsentAtStartIsTakenUp()
{
    const auto form = OpenWindow(PortText);
    QVERIFY(form);
    // Without a link the name COM6 stands for /dev/ttyS5, and that is the path the reason gives.
    VerifyDown(*form, QStringLiteral("COM6 (/dev/ttyS5): nicht vorhanden"));

    testsupport::DeviceProgram device;
    QVERIFY(device.Published());
    QVERIFY(testsupport::WaitFor([&] { return form->windowTitle() == Connected; }, ReconnectMs));
    VerifyConnectedAsAtStart(*form, Connected);
    QVERIFY(Acquire(*form));
    QVERIFY(form->Capture.Samples() == sim::MakeAnswer(0, 0).Samples);
}

void ReconnectTest::reasonShown_data()
{
    QTest::addColumn<QString>("state"); // how COM6 is when the window opens
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason"); // %1: the device COM6 leads to
    QTest::newRow("missing") << "none" << PortText << "COM6 (/dev/ttyS5): nicht vorhanden";
    QTest::newRow("held by another program") << "held" << PortText << "COM6 (%1): belegt";
    QTest::newRow("no serial line") << "file" << PortText << "COM6 (%1): keine serielle Leitung";
    QTest::newRow("no port name") << "none"
                                  << "LPT1:19200,N,8,1"
                                  << "„LPT1“ ist kein Port (COM1..COM99 oder ein Gerät unter /dev)";
    // The row that connects first: its reason arises while the window is open, whereas the others
    // have theirs from the start.
    QTest::newRow("line lost") << "lost" << PortText << "COM6 (%1): Verbindung unterbrochen";
}

// The lamp and Start say in one line what standard error says.
void ReconnectTest::reasonShown()
{
    QFETCH(QString, state);
    QFETCH(QString, text);
    QFETCH(QString, reason);
    QVERIFY(QDir().mkpath(devlink::PortLinkFolder()));
    QTemporaryDir files;
    sim::Device device;
    QString target = device.SlavePath();
    if (state == u"file") {
        // The folder's path is freed of symbolic links, so that the expected text holds the real
        // path even where the temporary folder is reached through one.
        target = QDir(files.path()).canonicalPath() + QStringLiteral("/capture.dat");
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    if (state != u"none")
        QVERIFY(QFile::link(target, Com6Link()));
    // Built in each row but opened for "held" alone. QSerialPort opens with exclusive access, so
    // the window's own attempt then finds the port taken.
    QSerialPort holder(device.SlavePath());
    if (state == u"held")
        QVERIFY(holder.open(QIODevice::ReadWrite));

    // In place before the window opens, as the reason is written during that step in all rows but
    // "lost".
    testsupport::StandardErrorCapture standardError;
    auto form = OpenWindow(text);
    QVERIFY(form);
    if (state == u"lost") {
        const auto message = testsupport::CaptureNextMessage();
        device.Vanish();
        QVERIFY(testsupport::WaitFor([&] { return !message->isEmpty(); }));
    }
    const QByteArray said = standardError.Text();
    // arg() leaves a reason without %1 as it is, so the rows that name no target need no case of
    // their own.
    const QString line = reason.arg(target);
    VerifyDown(*form, line);
    // Compares the whole output: one line and no more, so a reason written twice fails, and so
    // does any word about the successful open in the "lost" row.
    QCOMPARE(QString::fromUtf8(said), QStringLiteral("quelvarin: %1\n").arg(line));
    // The window goes before the link does, so that it no longer follows the folder when COM6 is
    // removed.
    form.reset();
    QFile::remove(Com6Link());
}

void ReconnectTest::linkToNoLineIsNeverOpened_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("regular file") << "file";
    // Opening a FIFO can block until somebody opens its other end, which would hang the window.
    QTest::newRow("fifo") << "fifo";
}

// COM6 pointed at a file or a FIFO, at start and again while the window waits for it: it stays
// down and nothing opens the target. Pointed at a line, it comes up.
void ReconnectTest::linkToNoLineIsNeverOpened()
{
    QFETCH(QString, kind);
    QVERIFY(QDir().mkpath(devlink::PortLinkFolder()));
    QTemporaryDir files;
    QStringList targets;
    for (const char* name : {"first", "second"}) {
        const QString target = files.filePath(QString::fromLatin1(name));
        if (kind == u"file") {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0666), 0);
        }
        targets.append(target);
    }
    // Set up after the targets exist and are closed again: inotify_add_watch fails on a missing
    // path, and the open that created a file would otherwise be counted. Non-blocking, so that the
    // read further down returns at once when there is nothing to read.
    const int events = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(events >= 0);
    // A failing QVERIFY returns early, and the descriptor is closed on that path too.
    const auto closeEvents = qScopeGuard([events] { ::close(events); });
    for (const QString& target : targets)
        QVERIFY(inotify_add_watch(events, QFile::encodeName(target).constData(), IN_OPEN) >= 0);

    QVERIFY(QFile::link(targets.at(0), Com6Link()));
    const auto form = OpenWindow(PortText);
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), Disconnected);
    auto* watch = form->findChild<devlink::FolderWatch*>();
    QVERIFY(watch);
    // Listens before the link is changed, so that the signal for the change cannot slip by.
    QSignalSpy looked(watch, &devlink::FolderWatch::Changed);
    QVERIFY(QFile::remove(Com6Link()));
    QVERIFY(QFile::link(targets.at(1), Com6Link()));
    QVERIFY(looked.wait()); // the window has looked at the new link once this has come
    testsupport::SettleEvents();
    QCOMPARE(form->windowTitle(), Disconnected);
    // One descriptor carries the watches of both targets, so a single read covers the start and
    // the later change. An event would give a positive count; -1 means that none is queued.
    char buffer[256];
    QCOMPARE(::read(events, buffer, sizeof buffer), ssize_t(-1)); // no open seen

    // The counter-check: the same window connects once COM6 leads to a line, so it stayed down
    // before because of the targets and not because it had stopped looking.
    sim::Device device;
    QVERIFY(QFile::remove(Com6Link()));
    const sim::PortLink published(QStringLiteral("COM6"), device.SlavePath());
    QVERIFY(testsupport::WaitFor([&] { return form->windowTitle() == Connected; }, ReconnectMs));
}

void ReconnectTest::portChangedThroughThePrompt()
{
    sim::Device first;
    sim::Device second;
    const sim::PortLink com6(QStringLiteral("COM6"), first.SlavePath());
    const sim::PortLink com7(QStringLiteral("COM7"), second.SlavePath());
    const auto form = OpenWindow(PortText);
    QVERIFY(form);
    // Qt delivers a shortcut to the active window, so Ctrl+P would be lost without this wait.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    VerifyConnectedAsAtStart(*form, Connected);

    testsupport::AcceptPrompt(QStringLiteral("COM7:19200,N,8,1"));
    QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
    // Waits for any other caption and leaves the exact one to the next line, which shows the wrong
    // text if there is one instead of just timing out.
    QVERIFY(testsupport::WaitFor([&] { return form->windowTitle() != Connected; }));
    VerifyConnectedAsAtStart(*form, QStringLiteral("Quelvarin V1.19 <=> COM7:19200,N,8,1"));
    QVERIFY(Acquire(*form));
    // One run sends two bytes. They must all have reached the second device, and the first must
    // have got nothing.
    QCOMPARE(second.Received().size(), 2);
    QVERIFY(first.Received().isEmpty());
    // The first port is free again.
    QSerialPort freed(first.SlavePath());
    // The open is exclusive, so it would fail if the window still held the first port.
    QVERIFY(freed.open(QIODevice::ReadWrite));
}

void ReconnectTest::cancelKeepsTheLink()
{
    sim::Device device;
    const sim::PortLink com6(QStringLiteral("COM6"), device.SlavePath());
    const auto form = OpenWindow(PortText);
    QVERIFY(form);
    auto seen = std::make_shared<bool>(false);
    testsupport::OnNextModal([seen](QWidget* modal) {
        if (auto* prompt = qobject_cast<QInputDialog*>(modal)) {
            *seen = true;
            // Another port is entered before cancelling, so a form that took over the text in
            // spite of the cancel would show it in its caption.
            prompt->setTextValue(QStringLiteral("COM7:19200,N,8,1"));
            prompt->reject();
        }
    });
    QTest::mouseClick(form->BtnPort, Qt::LeftButton);
    // Proves that the prompt came up; without it the checks below would pass on a button that does
    // nothing.
    QVERIFY(testsupport::WaitFor([&] { return *seen; }));
    VerifyConnectedAsAtStart(*form, Connected);
    QVERIFY(Acquire(*form));
    QCOMPARE(device.Received().size(), 2);
}

void ReconnectTest::portChangeRefusedDuringARun()
{
    sim::DeviceOptions silent;
    // A device that does not answer keeps the run open for as long as the checks take.
    silent.Silent = true;
    sim::Device device(silent);
    const sim::PortLink com6(QStringLiteral("COM6"), device.SlavePath());
    const auto form = OpenWindow(PortText);
    QVERIFY(form);
    QTest::mouseClick(form->Startsampling, Qt::LeftButton);
    // Once the two bytes of the request have arrived, the run is known to be under way.
    QVERIFY(device.WaitForReceived(2, 5000));
    QVERIFY(form->RunInProgress());
    QVERIFY(!form->BtnPort->isEnabled());

    // Asked all the same (the shortcut of a disabled button does nothing): no prompt comes.
    auto prompted = std::make_shared<bool>(false);
    testsupport::OnNextModal([prompted](QWidget* modal) {
        *prompted = true;
        // Should a prompt come after all, it is closed, so that the test fails on the flag and
        // does not hang.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    });
    form->BtnPortClick();
    // Gives a prompt that was merely queued the chance to appear before the flag is read.
    testsupport::SettleEvents();
    QVERIFY(!*prompted);
    QVERIFY(form->RunInProgress());
    QCOMPARE(form->windowTitle(), Connected);

    QTest::mouseClick(form->Startsampling, Qt::LeftButton); // abandons the run
    QVERIFY(form->BtnPort->isEnabled());
}

QTEST_MAIN(ReconnectTest)
#include "test_reconnect.moc"
