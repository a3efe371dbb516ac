// SPDX-License-Identifier: GPL-3.0-or-later
// A real click away from a trigger mask that fails its check is lost: the box shows, and the
// control clicked (Zoom x4) does not act, whichever check refused the text. A real click on Start,
// which takes no focus, runs the same checks and sends nothing.
#include "link/PortDevice.h"
#include "platform/MaskEdit.h"
#include "sim/Device.h"
#include "tests/support/PromptAnswer.h"
#include "tests/support/X11Window.h"
#include "window/Application.h"
#include "window/Unit1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

class RefusedClickTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void clickIsRefused_data();
    void clickIsRefused();

private:
    QTemporaryDir config_;
};

void RefusedClickTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    window::SetUpApplication();
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
}

void RefusedClickTest::clickIsRefused_data()
{
    QTest::addColumn<bool>("onStart");  // else on Zoom x4
    QTest::addColumn<QString>("digit"); // typed over the first position; empty: the position cleared
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("focusStays");
    QTest::addColumn<QString>("maskAfter");
    const QString blank = QStringLiteral("Ungültiger Eingabewert. Benutzen Sie die ESC-Taste, um die Änderungen "
                                         "rückgängig zu machen.");
    const QString notBinary = QStringLiteral("kein Binärwert!");
    QTest::newRow("Zoom x4, blank position") << false << QString() << blank << true << "_0000000";
    QTest::newRow("Zoom x4, not binary") << false << "2" << notBinary << false << "00000000";
    // Start takes no focus, so the field keeps it whichever check refused the text.
    QTest::newRow("Start, blank position") << true << QString() << blank << true << "_0000000";
    QTest::newRow("Start, not binary") << true << "2" << notBinary << true << "00000000";
}

void RefusedClickTest::clickIsRefused()
{
    QFETCH(bool, onStart);
    QFETCH(QString, digit);
    QFETCH(QString, message);
    QFETCH(bool, focusStays);
    QFETCH(QString, maskAfter);
    // Start acts only on a connected port: there a device listens for what it might send.
    std::unique_ptr<sim::Device> device;
    if (onStart) {
        device = std::make_unique<sim::Device>();
        QVERIFY(device->IsOpen());
        const QString link = devlink::PortLinkFolder() + QStringLiteral("/COM6");
        QVERIFY(QDir().mkpath(devlink::PortLinkFolder()));
        QFile::remove(link);
        QVERIFY(QFile::link(device->SlavePath(), link));
        testsupport::AcceptPrompt(QStringLiteral("COM6:19200,N,8,1"));
    } else {
        testsupport::CancelPrompt();
    }
    { // the window and its port go before the device, so the line is never seen lost
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(form.Startsampling->isEnabled(), onStart);

        platform::MaskEdit* mask = form.TriggerMask;
        QVERIFY(testsupport::RealClick(mask->mapToGlobal(mask->rect().center())));
        QTRY_VERIFY(mask->hasFocus());
        QTest::keyClick(mask, Qt::Key_Home);
        if (digit.isEmpty())
            QTest::keyClick(mask, Qt::Key_Delete);
        else
            QTest::keyClicks(mask, digit);

        QString shown;
        testsupport::OnNextModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            shown = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        const QPoint target = onStart ? form.Startsampling->mapToGlobal(form.Startsampling->rect().center())
                                      : form.ZoomX4->mapToGlobal(QPoint(6, form.ZoomX4->height() / 2));
        QVERIFY(testsupport::RealClick(target));
        QTRY_COMPARE(shown, message);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QTRY_VERIFY(form.isActiveWindow());

        // Neither control acted.
        QVERIFY(!form.ZoomX4->isChecked());
        QCOMPARE(form.Capture.ViewEnd(), 447);
        QVERIFY(!form.RunInProgress());
        QCOMPARE(mask->displayText(), maskAfter);
        if (focusStays)
            QTRY_VERIFY(mask->hasFocus());
        if (device)
            QCOMPARE(device->Received(), QByteArray());
    }
}

QTEST_MAIN(RefusedClickTest)
#include "test_refusedclick_xcb.moc"
