// SPDX-License-Identifier: GPL-3.0-or-later
// The decoder window on screens of common sizes, as the X server places it: never over the main
// window's drawing areas or its scroll bar row, and scrolling what does not fit into the room left.
// With QUELVARIN_SCREENSHOT set, the screen with both windows is stored there.
#include "tests/support/Windows.h"
#include "tests/support/X11Window.h"
#include "window/DecoderWindow.h"
#include "window/PaintBox.h"

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>

class DecoderPlacementX11Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void neverOverTheTraces();
};

void DecoderPlacementX11Test::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs the xcb platform: run it with quelvarin_add_xcb_test");
}

void DecoderPlacementX11Test::neverOverTheTraces()
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    const std::unique_ptr<TForm1> opened = testsupport::OpenDisconnectedWindow();
    QVERIFY(opened);
    TForm1& form = *opened;
    form.DekoderClick();
    window::DecoderWindow* decoder = form.DecoderWindow();
    QVERIFY(decoder);
    QVERIFY(QTest::qWaitForWindowExposed(decoder));

    // From the digital area's top edge to the bottom of the scroll bar row, on the screen.
    const QPoint tracesTop = form.PaintBox1->mapToGlobal(QPoint(0, 0));
    const QPoint scrollBottom = form.ScrollBar1->mapToGlobal(QPoint(0, form.ScrollBar1->height() - 1));
    const QRect traces(QPoint(form.frameGeometry().left(), tracesTop.y()),
                       QPoint(form.frameGeometry().right(), scrollBottom.y()));
    const QRect screen = decoder->screen()->availableGeometry();
    QTRY_VERIFY2_WITH_TIMEOUT(!decoder->frameGeometry().intersects(traces),
                              qPrintable(QStringLiteral("decoder window %1,%2 %3x%4 over the traces")
                                             .arg(decoder->frameGeometry().x())
                                             .arg(decoder->frameGeometry().y())
                                             .arg(decoder->width())
                                             .arg(decoder->height())),
                              5000);
    QVERIFY(screen.contains(decoder->frameGeometry()));
    QCOMPARE(decoder->frameGeometry().left(), form.frameGeometry().left());

    // What does not fit keeps its least size and can be scrolled to.
    auto* area = decoder->findChild<QScrollArea*>();
    QVERIFY(area);
    const int least = decoder->Parts->minimumSizeHint().height();
    QVERIFY(decoder->Parts->height() >= least);
    if (area->viewport()->height() < least)
        QVERIFY(area->verticalScrollBar()->maximum() > 0);

    QVERIFY(testsupport::StoreScreenshotIfAsked({decoder, &form}));
}

QTEST_MAIN(DecoderPlacementX11Test)
#include "test_decoderplacement_x11.moc"
