// SPDX-License-Identifier: GPL-3.0-or-later
// The built program under X11, ended by SIGTERM, SIGINT or SIGHUP: it closes as by its close
// button (its capture kept, its settings written) and exits with 128 + the signal's number,
// also from an open dialog and from the port prompt.
#include "sim/Device.h"
#include "sim/PortLink.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <optional>

namespace {

// What xdotool printed, or nothing when it failed or did not finish in time.
std::optional<QString> Xdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(10000)) {
        tool.kill();
        tool.waitForFinished();
        return std::nullopt;
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

// The id of the first shown window whose title matches the pattern, or an empty text.
QString ShownWindow(const QString& titlePattern)
{
    return Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), titlePattern})
        .value_or(QString())
        .section(u'\n', 0, 0);
}

// Gives the window the input focus (there is no window manager to do it) and presses the keys.
bool KeysTo(const QString& window, const QString& keys)
{
    return Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}) &&
           Xdotool({QStringLiteral("key"), keys});
}

const QString PromptTitle = QStringLiteral("^COM-Port");
const QString MainTitle = QStringLiteral("^Quelvarin V");

} // namespace

class EndSignalsXcbTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void signalClosesTheWindow_data();
    void signalClosesTheWindow();
    void signalEndsThePortPrompt();

private:
    void StartProgram();
    QString WaitForWindow(const QString& titlePattern);
    QStringList Kept(const QString& pattern) const;
    void SignalAndExpectExit(int signal);

    QTemporaryDir config_;
    std::unique_ptr<QTemporaryDir> data_;
    std::unique_ptr<sim::Device> device_;
    std::unique_ptr<sim::PortLink> link_;
    std::unique_ptr<QProcess> program_;
};

void EndSignalsXcbTest::initTestCase()
{
    // The test's own connection keeps the server from resetting, and refusing clients a moment,
    // each time a program's last window goes.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // The program finds the device as COM6 here, and nothing of the user's is touched.
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    device_ = std::make_unique<sim::Device>();
    QVERIFY(device_->IsOpen());
    link_ = std::make_unique<sim::PortLink>(QStringLiteral("COM6"), device_->SlavePath());
    QCOMPARE(link_->Result(), sim::PortLink::Outcome::Published);
}

void EndSignalsXcbTest::init()
{
    data_ = std::make_unique<QTemporaryDir>();
    QVERIFY(data_->isValid());
    QFile::remove(config_.filePath(QStringLiteral("quelvarin/quelvarin.conf")));
}

void EndSignalsXcbTest::cleanup()
{
    if (program_ && program_->state() != QProcess::NotRunning) {
        program_->kill();
        program_->waitForFinished();
    }
    program_.reset();
}

void EndSignalsXcbTest::StartProgram()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUELVARIN_KEEP"), QStringLiteral("1"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data_->path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program_ = std::make_unique<QProcess>();
    program_->setProcessEnvironment(environment);
    program_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program_->start(QStringLiteral(QUELVARIN_PROGRAM), {});
    QVERIFY2(program_->waitForStarted(), qPrintable(program_->errorString()));
}

QString EndSignalsXcbTest::WaitForWindow(const QString& titlePattern)
{
    QString window;
    if (!QTest::qWaitFor([&] { return !(window = ShownWindow(titlePattern)).isEmpty(); }, 30000))
        qWarning("no window %s", qPrintable(titlePattern));
    return window;
}

QStringList EndSignalsXcbTest::Kept(const QString& pattern) const
{
    return QDir(data_->filePath(QStringLiteral("quelvarin/Aufnahmen"))).entryList({pattern}, QDir::Files);
}

void EndSignalsXcbTest::SignalAndExpectExit(int signal)
{
    QCOMPARE(::kill(static_cast<pid_t>(program_->processId()), signal), 0);
    QVERIFY(program_->waitForFinished(30000));
    // Ended by its own return from main, not by the signal.
    QCOMPARE(program_->exitStatus(), QProcess::NormalExit);
    QCOMPARE(program_->exitCode(), 128 + signal);
}

void EndSignalsXcbTest::signalClosesTheWindow_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("dialogKeys"); // a modal dialog opened before the signal comes
    QTest::newRow("SIGTERM") << int(SIGTERM) << QString();
    QTest::newRow("SIGINT") << int(SIGINT) << QString();
    QTest::newRow("SIGHUP") << int(SIGHUP) << QString();
    QTest::newRow("SIGTERM, load dialog open") << int(SIGTERM) << QStringLiteral("ctrl+o");
}

void EndSignalsXcbTest::signalClosesTheWindow()
{
    QFETCH(int, signal);
    QFETCH(QString, dialogKeys);
    StartProgram();
    if (QTest::currentTestFailed())
        return;
    const QString prompt = WaitForWindow(PromptTitle);
    QVERIFY(!prompt.isEmpty());
    QVERIFY(KeysTo(prompt, QStringLiteral("Return"))); // the default port, COM6
    const QString window = WaitForWindow(MainTitle + QStringLiteral(".*COM6"));
    QVERIFY(!window.isEmpty());

    QVERIFY(KeysTo(window, QStringLiteral("alt+s")));
    QTRY_COMPARE_WITH_TIMEOUT(Kept(QStringLiteral("*.dat")).size(), 1, 30000);
    if (!dialogKeys.isEmpty()) {
        QVERIFY(KeysTo(window, dialogKeys));
        QVERIFY(!WaitForWindow(QStringLiteral("^Sampling laden")).isEmpty());
    }
    SignalAndExpectExit(signal);
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(Kept(QStringLiteral("*.dat")).size(), 1);
    QCOMPARE(Kept(QStringLiteral("*.txt")).size(), 1);
    // The window's close wrote what it remembers of the decoder window.
    const QSettings settings(config_.filePath(QStringLiteral("quelvarin/quelvarin.conf")), QSettings::IniFormat);
    QVERIFY(settings.contains(QStringLiteral("Dekoderfenster/Offen")));
}

void EndSignalsXcbTest::signalEndsThePortPrompt()
{
    StartProgram();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!WaitForWindow(PromptTitle).isEmpty());
    SignalAndExpectExit(SIGTERM);
}

QTEST_MAIN(EndSignalsXcbTest)
#include "test_endsignals_xcb.moc"
