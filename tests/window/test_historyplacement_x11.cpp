// SPDX-License-Identifier: GPL-3.0-or-later
// The "Aufnahmen" window on screens of common sizes, as the X server places it: never over the
// main window's drawing areas or its scroll bar row, and within the screen.
#include "tests/support/Windows.h"
#include "tests/support/X11Window.h"
#include "window/HistoryWindow.h"
#include "window/PaintBox.h"

#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// Compares positions on the screen, not within a window, so it needs a platform where windows are
// really placed.
class HistoryPlacementX11Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void neverOverTheTraces();
};

// A skip in initTestCase skips the whole class, so the placement test does not run on another
// platform.
void HistoryPlacementX11Test::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs the xcb platform: run it with quelvarin_add_xcb_test");
}

void HistoryPlacementX11Test::neverOverTheTraces()
{
    QTemporaryDir data;
    // Both folders are set before the window is opened, so that no settings or captures of the
    // user play a part.
    qputenv("XDG_CONFIG_HOME", data.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", data.filePath(QStringLiteral("data")).toLocal8Bit());
    const std::unique_ptr<TForm1> opened = testsupport::OpenDisconnectedWindow();
    QVERIFY(opened);
    TForm1& form = *opened;
    // The whole word shows beside the button's frame.
    QVERIFY(form.Aufnahmen->fontMetrics().horizontalAdvance(form.Aufnahmen->text()) + 4 <= form.Aufnahmen->width());
    form.AufnahmenClick();
    window::HistoryWindow* history = form.HistoryWindow();
    QVERIFY(history);
    QVERIFY(QTest::qWaitForWindowExposed(history));

    const QPoint tracesTop = form.PaintBox1->mapToGlobal(QPoint(0, 0));
    // The last pixel row of the scroll bar is height - 1, since rows count from 0.
    const QPoint scrollBottom = form.ScrollBar1->mapToGlobal(QPoint(0, form.ScrollBar1->height() - 1));
    // The forbidden area is as wide as the main window's frame but reaches only from the top of
    // the traces to the scroll bar's bottom; covering the main window above or below that is
    // allowed.
    const QRect traces(QPoint(form.frameGeometry().left(), tracesTop.y()),
                       QPoint(form.frameGeometry().right(), scrollBottom.y()));
    // Tried again for up to five seconds, because the window's final place may come from the X
    // server after it is exposed.
    QTRY_VERIFY2_WITH_TIMEOUT(!history->frameGeometry().intersects(traces),
                              qPrintable(QStringLiteral("history window %1,%2 %3x%4 over the traces")
                                             .arg(history->frameGeometry().x())
                                             .arg(history->frameGeometry().y())
                                             .arg(history->width())
                                             .arg(history->height())),
                              5000);
    QVERIFY(history->screen()->availableGeometry().contains(history->frameGeometry()));
    QCOMPARE(history->frameGeometry().left(), form.frameGeometry().left());

    QVERIFY(testsupport::StoreScreenshotIfAsked({history, &form}));
}

QTEST_MAIN(HistoryPlacementX11Test)
#include "test_historyplacement_x11.moc"
