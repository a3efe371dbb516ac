// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the port prompt, the connection and what the caption and Start button then show.
#include "link/PortDevice.h"
#include "sim/PseudoTerminal.h"
#include "tests/support/PromptAnswer.h"
#include "window/Application.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <optional>

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void connection_data();
    void connection();
    void startValues();

private:
    QTemporaryDir config_;
    // COM6 links to its slave side, so it has to stay open for the tests that connect.
    sim::PseudoTerminal pty_;
};

void StartupTest::initTestCase()
{
    window::SetUpApplication();
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    QVERIFY(pty_.IsOpen());
    QVERIFY(QDir().mkpath(devlink::PortLinkFolder()));
    // Port names lead to devices through this folder: COM6 can be opened, while COM12 and COM99
    // have no link here. QFile::link fails if the name is taken, so the folder has to start
    // without a COM6.
    QVERIFY(QFile::link(pty_.SlavePath(), devlink::PortLinkFolder() + QStringLiteral("/COM6")));
}

// The caption repeats the accepted text whole after "<=>" when the port opens. The answers are
// spelled out as std::optional<QString> because QTest checks a value's type against its column.
void StartupTest::connection_data()
{
    QTest::addColumn<std::optional<QString>>("answer"); // nullopt: Cancel
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("connected");
    QTest::newRow("default text") << std::optional<QString>(QStringLiteral("COM6:19200,N,8,1"))
                                  << "Quelvarin V1.19 <=> COM6:19200,N,8,1" << true;
    // Cancel expects the same result as accepting the default: it is no way to start without a
    // connection.
    QTest::newRow("cancel takes the default")
        << std::optional<QString>() << "Quelvarin V1.19 <=> COM6:19200,N,8,1" << true;
    QTest::newRow("no colon still connects")
        << std::optional<QString>(QStringLiteral("COM6")) << "Quelvarin V1.19 <=> COM6" << true;
    // The port name before the colon is enough to connect; the caption still shows "schnell".
    QTest::newRow("settings not understood")
        << std::optional<QString>(QStringLiteral("COM6:schnell")) << "Quelvarin V1.19 <=> COM6:schnell" << true;
    QTest::newRow("port that does not exist")
        << std::optional<QString>(QStringLiteral("COM12:9600,N,8,1")) << "Quelvarin V1.19 | disconnected" << false;
    QTest::newRow("empty text") << std::optional<QString>(QString()) << "Quelvarin V1.19 | disconnected" << false;
    // COM06 does not count as COM6, although the number is the same.
    QTest::newRow("leading zero") << std::optional<QString>(QStringLiteral("COM06:19200,N,8,1"))
                                  << "Quelvarin V1.19 | disconnected" << false;
}

void StartupTest::connection()
{
    QFETCH(std::optional<QString>, answer);
    QFETCH(QString, caption);
    QFETCH(bool, connected);
    // The reply is arranged before the constructor runs, because the prompt opens inside it.
    if (answer)
        testsupport::AcceptPrompt(*answer);
    else
        testsupport::CancelPrompt();
    TForm1 form;
    QCOMPARE(form.windowTitle(), caption);
    QCOMPARE(form.Startsampling->isEnabled(), connected);
}

void StartupTest::startValues()
{
    QString title, label, offered;
    testsupport::OnNextModal([&](QWidget* modal) {
        auto* prompt = qobject_cast<QInputDialog*>(modal);
        QVERIFY(prompt);
        title = prompt->windowTitle();
        label = prompt->labelText();
        // Read before the next line overwrites the offered text.
        offered = prompt->textValue();
        // In the prompt's range but without a link, so the values below are those of a window with
        // no device.
        prompt->setTextValue(QStringLiteral("COM99"));
        prompt->accept();
    });
    TForm1 form;
    QCOMPARE(title, QStringLiteral("COM-Port auswählen.."));
    QCOMPARE(label, QStringLiteral("1..99 ohne führende Null"));
    QCOMPARE(offered, QStringLiteral("COM6:19200,N,8,1"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Quelvarin V1.19 | disconnected"));
    QCOMPARE(form.SampleRate->currentIndex(), 0);
    QVERIFY(std::all_of(form.Capture.Samples().begin(), form.Capture.Samples().end(), [](auto v) { return v == 0; }));
    QCOMPARE(form.Capture.TriggerPos(), 0);
    QCOMPARE(form.Capture.ViewStart(), 0);
    // Both ends count: 0 to 447 is 448 samples, which at three pixels a sample fill 1344 columns.
    QCOMPARE(form.Capture.ViewEnd(), 447);
    QCOMPARE(form.Capture.Marker1X(), 15);
    QCOMPARE(form.Capture.Marker2X(), 30);
}

QTEST_MAIN(StartupTest)
#include "test_startup.moc"
