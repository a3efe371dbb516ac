// SPDX-License-Identifier: GPL-3.0-or-later
// Titles as the window system shows them: the main window, the port prompt, the file dialogs and
// the message boxes carry their own titles and nothing appended.
#include "link/PortDevice.h"
#include "platform/ErrorBox.h"
#include "sim/PseudoTerminal.h"
#include "tests/support/PromptAnswer.h"
#include "tests/support/X11Window.h"
#include "window/Application.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using WindowAction = std::function<void(TForm1&)>;
// Lets QTest keep the function in a data column and QFETCH take it out again, so a row can carry
// the action that opens its dialog.
Q_DECLARE_METATYPE(WindowAction)

class TitlesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void mainWindow_data();
    void mainWindow();
    void dialogs_data();
    void dialogs();

private:
    QTemporaryDir config_;
    sim::PseudoTerminal pty_;
};

void TitlesTest::initTestCase()
{
    // Checked first, because the titles are read back from the X server. A failure in initTestCase
    // keeps the other tests from running, so another platform gives one clear message.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    window::SetUpApplication();
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    QVERIFY(pty_.IsOpen());
    QVERIFY(QDir().mkpath(devlink::PortLinkFolder()));
    // Gives the "connected" row a port to open; COM12 has no link and so leads to the other
    // caption.
    QVERIFY(QFile::link(pty_.SlavePath(), devlink::PortLinkFolder() + QStringLiteral("/COM6")));
}

void TitlesTest::mainWindow_data()
{
    QTest::addColumn<QString>("portText");
    QTest::addColumn<QString>("title");
    QTest::newRow("connected") << "COM6:19200,N,8,1"
                               << "Quelvarin V1.19 <=> COM6:19200,N,8,1";
    QTest::newRow("disconnected") << "COM12"
                                  << "Quelvarin V1.19 | disconnected";
}

void TitlesTest::mainWindow()
{
    QFETCH(QString, portText);
    QFETCH(QString, title);
    QString promptTitle;
    testsupport::OnNextModal([&](QWidget* modal) {
        auto* prompt = qobject_cast<QInputDialog*>(modal);
        QVERIFY(prompt);
        // Runs the event loop until the prompt is on screen, so that the title is read from a
        // window the window system already knows.
        QTRY_VERIFY(prompt->isVisible());
        // Kept for the comparison after the constructor, since the prompt is closed by then.
        promptTitle = testsupport::NetWmName(prompt);
        prompt->setTextValue(portText);
        prompt->accept();
    });
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(promptTitle, QStringLiteral("COM-Port auswählen.."));
    QCOMPARE(testsupport::NetWmName(&form), title);
}

void TitlesTest::dialogs_data()
{
    QTest::addColumn<WindowAction>("open");
    QTest::addColumn<QString>("title");
    // The lambda is wrapped in WindowAction by hand: its own type would not match the column's.
    QTest::newRow("load") << WindowAction([](TForm1& form) { form.BtnLoadClick(); }) << "Sampling laden";
    QTest::newRow("store") << WindowAction([](TForm1& form) { form.BtnStoreClick(); }) << "Sampling speichern";
    QTest::newRow("file error") << WindowAction([](TForm1& form) {
        platform::ShowIoError(&form, {platform::IoAccessDenied});
    }) << "Quelvarin";
    // The 2 at the end makes the check fail, and that brings up the message box.
    QTest::newRow("not binary") << WindowAction([](TForm1& form) { form.IsBinaryText(QStringLiteral("00000002")); })
                                << "Quelvarin";
}

void TitlesTest::dialogs()
{
    QFETCH(WindowAction, open);
    QFETCH(QString, title);
    testsupport::CancelPrompt();
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QString seen;
    // Has to be in place before open(form), which blocks in the dialog until the handler rejects
    // it. By then the earlier CancelPrompt has already served the constructor's prompt.
    testsupport::OnNextModal([&](QWidget* modal) {
        QTRY_VERIFY(modal->isVisible());
        seen = testsupport::NetWmName(modal);
        qobject_cast<QDialog*>(modal)->reject();
    });
    open(form);
    QCOMPARE(seen, title);
}

QTEST_MAIN(TitlesTest)
#include "test_titles_xcb.moc"
