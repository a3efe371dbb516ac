// SPDX-License-Identifier: GPL-3.0-or-later
// Real clicks through the X server move the window's scroll bar as they move a plain QScrollBar,
// and leave the same pixels on the server.
#include "tests/platform/ScrollBarStage.h"
#include "tests/support/X11Window.h"

#include <QApplication>
#include <QCursor>
#include <QSignalSpy>
#include <QTest>

using testbar::CentreOf;
using testbar::Kind;
using testbar::Stage;

class ScrollBarXcbTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }
    void realClicks_data();
    void realClicks();
};

void ScrollBarXcbTest::realClicks_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("expected");
    QTest::newRow("right arrow") << int(QStyle::SC_ScrollBarAddLine) << 700 << 701;
    QTest::newRow("left arrow") << int(QStyle::SC_ScrollBarSubLine) << 700 << 699;
    QTest::newRow("groove right of the slider") << int(QStyle::SC_ScrollBarAddPage) << 700 << 701;
    QTest::newRow("right arrow at the end") << int(QStyle::SC_ScrollBarAddLine) << 1551 << 1552;
}

void ScrollBarXcbTest::realClicks()
{
    QFETCH(int, part);
    QFETCH(int, start);
    QFETCH(int, expected);
    QImage shown[2];
    for (Kind kind : {Kind::Plain, Kind::Ours}) {
        Stage stage(kind, 1552);
        QVERIFY(stage.Show());
        QScrollBar& bar = stage.Bar();
        bar.setValue(start);
        QSignalSpy changed(&bar, &QScrollBar::valueChanged);
        const QPoint at = bar.mapToGlobal(CentreOf(bar, static_cast<QStyle::SubControl>(part)));
        // The click waits for the pointer to arrive, so it must start elsewhere.
        QCursor::setPos(at + QPoint(0, 200));
        QTRY_COMPARE(QCursor::pos(), at + QPoint(0, 200));
        QVERIFY(testsupport::RealClick(at));
        QTRY_COMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), expected);
        QTRY_VERIFY(!QGuiApplication::mouseButtons()); // the release has come in too
        QTRY_VERIFY(bar.hasFocus());                   // a click gives the bar the focus
        shown[static_cast<int>(kind)] = stage.Shown();
    }
    QCOMPARE(shown[static_cast<int>(Kind::Ours)], shown[static_cast<int>(Kind::Plain)]);
}

QTEST_MAIN(ScrollBarXcbTest)
#include "test_scrollbar_xcb.moc"
