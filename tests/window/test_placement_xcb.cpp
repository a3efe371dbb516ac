// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window opens on a real X screen, run on several screens: centred where it fits, and
// where it does not (a 1366-pixel laptop, a scale factor of 2), its corner and rate list on screen.
#include "tests/support/PromptAnswer.h"
#include "tests/support/X11Window.h"
#include "window/Application.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QComboBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

class PlacementTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void opensOnScreen();

private:
    QTemporaryDir config_;
};

void PlacementTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    window::SetUpApplication();
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
}

void PlacementTest::opensOnScreen()
{
    testsupport::CancelPrompt();
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QScreen* screen = form.screen();
    const QRect available = screen->availableGeometry();
    const qreal scale = form.devicePixelRatio();

    // As the server has it, in its own pixels.
    const QPoint corner = testsupport::ServerTopLeft(&form);
    const QRect device(QPoint(0, 0), screen->geometry().size() * scale);
    QVERIFY2(device.contains(corner), qPrintable(QStringLiteral("corner at %1,%2").arg(corner.x()).arg(corner.y())));

    const QRect rateList(form.SampleRate->mapToGlobal(QPoint(0, 0)), form.SampleRate->size());
    QVERIFY(screen->geometry().contains(rateList));

    const QRect frame = form.frameGeometry();
    if (available.width() >= frame.width() && available.height() >= frame.height()) {
        QVERIFY(qAbs(frame.center().x() - available.center().x()) <= 1);
        QVERIFY(qAbs(frame.center().y() - available.center().y()) <= 1);
    } else {
        QVERIFY(available.contains(frame.topLeft()));
    }
}

QTEST_MAIN(PlacementTest)
#include "test_placement_xcb.moc"
