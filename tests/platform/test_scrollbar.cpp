// SPDX-License-Identifier: GPL-3.0-or-later
// The window's scroll bar answers keys, clicks, drags and the wheel as a plain QScrollBar does,
// and a step repaints no more than the slider's old and new place.
#include "tests/platform/ScrollBarStage.h"

#include <QApplication>
#include <QPaintEvent>
#include <QScopeGuard>
#include <QStyleFactory>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <memory>

using testbar::CentreOf;
using testbar::Kind;
using testbar::Stage;

namespace {

using Act = std::function<void(QScrollBar&)>;

void Keys(QScrollBar& bar, std::initializer_list<Qt::Key> keys)
{
    for (Qt::Key key : keys)
        QTest::keyClick(&bar, key);
}

void Click(QScrollBar& bar, QPoint where)
{
    testbar::Press(bar, where);
    testbar::Release(bar, where);
}

void Drag(QScrollBar& bar, int by)
{
    const QPoint from = CentreOf(bar, QStyle::SC_ScrollBarSlider);
    testbar::Press(bar, from);
    for (int step = 1; step <= 10; ++step)
        testbar::MoveTo(bar, from + QPoint(by * step / 10, 0));
    testbar::Release(bar, from + QPoint(by, 0));
}

void Wheel(QScrollBar& bar, int notches)
{
    const QPoint at = CentreOf(bar, QStyle::SC_ScrollBarAddPage);
    QWheelEvent wheel(at, bar.mapToGlobal(at), {}, QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&bar, &wheel);
}

// What a shown bar's valueChanged carried, in order.
QList<int> Emitted(Stage& stage, int start, const Act& act)
{
    QScrollBar& bar = stage.Bar();
    bar.setValue(start);
    bar.setFocus();
    QList<int> values;
    QObject::connect(&bar, &QScrollBar::valueChanged, [&values](int value) { values.append(value); });
    act(bar);
    return values;
}

// Counts the bar's paints and keeps the region of the last.
class PaintWatch : public QObject {
public:
    int count = 0;
    QRegion last;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++count;
            last = static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

QRect SliderAt(const QScrollBar& bar, int value)
{
    return testbar::RectOf(bar, QStyle::SC_ScrollBarSlider, value);
}

// The first value from start on whose step to the next moves the slider, or leaves it, as asked.
int StepFrom(const QScrollBar& bar, int start, bool moves)
{
    int value = start;
    while ((SliderAt(bar, value) != SliderAt(bar, value + 1)) != moves)
        ++value;
    return value;
}

} // namespace

class ScrollBarTest : public QObject {
    Q_OBJECT

private slots:
    void answersAsPlain_data();
    void answersAsPlain();
    void lowerMaximumReentersTheHandler();
    void stepRepaints_data();
    void stepRepaints();
};

void ScrollBarTest::answersAsPlain_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<Act>("act");
    QTest::addColumn<int>("changes"); // at least this many, so a row cannot pass by doing nothing
    QTest::newRow("arrow keys") << 700 << Act([](QScrollBar& bar) {
        Keys(bar, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Left, Qt::Key_Right});
    }) << 5;
    QTest::newRow("page keys, Home and End") << 700 << Act([](QScrollBar& bar) {
        Keys(bar, {Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_End, Qt::Key_Home});
    }) << 5;
    QTest::newRow("keys past the ends") << 1 << Act([](QScrollBar& bar) {
        Keys(bar, {Qt::Key_Up, Qt::Key_Up, Qt::Key_End, Qt::Key_Down});
    }) << 2;
    QTest::newRow("arrow clicks") << 700 << Act([](QScrollBar& bar) {
        for (int i = 0; i < 3; ++i)
            Click(bar, CentreOf(bar, QStyle::SC_ScrollBarAddLine));
        Click(bar, CentreOf(bar, QStyle::SC_ScrollBarSubLine));
    }) << 4;
    QTest::newRow("groove clicks either side") << 700 << Act([](QScrollBar& bar) {
        Click(bar, CentreOf(bar, QStyle::SC_ScrollBarAddPage));
        Click(bar, CentreOf(bar, QStyle::SC_ScrollBarSubPage));
        Click(bar, CentreOf(bar, QStyle::SC_ScrollBarSubPage));
    }) << 3;
    QTest::newRow("dragging right and back") << 100 << Act([](QScrollBar& bar) {
        Drag(bar, 300);
        Drag(bar, -200);
    }) << 10;
    QTest::newRow("dragging beyond the end") << 1500 << Act([](QScrollBar& bar) { Drag(bar, 100); }) << 1;
    QTest::newRow("wheel both ways") << 700 << Act([](QScrollBar& bar) {
        Wheel(bar, -2);
        Wheel(bar, 1);
    }) << 2;
    QTest::newRow("the program sets values") << 700 << Act([](QScrollBar& bar) {
        for (int value : {701, 701, 0, 1552, 2000, -5, 900})
            bar.setValue(value);
    }) << 4;
}

void ScrollBarTest::answersAsPlain()
{
    QFETCH(int, start);
    QFETCH(Act, act);
    QFETCH(int, changes);
    Stage plainStage(Kind::Plain, 1552), ourStage(Kind::Ours, 1552);
    QVERIFY(plainStage.Show());
    const QList<int> plain = Emitted(plainStage, start, act);
    QVERIFY2(plain.size() >= changes, qPrintable(QString::number(plain.size())));
    QVERIFY(ourStage.Show());
    QCOMPARE(Emitted(ourStage, start, act), plain);
}

void ScrollBarTest::lowerMaximumReentersTheHandler()
{
    // The window's handler sets the maximum of the current zoom; switching the zoom off at a value
    // beyond the smaller maximum must run the handler again, inside, with the value clamped.
    for (Kind kind : {Kind::Plain, Kind::Ours}) {
        Stage stage(kind, 1888);
        QScrollBar& bar = stage.Bar();
        bar.setValue(1700);
        QList<int> seen;
        int depth = 0;
        QObject::connect(&bar, &QScrollBar::valueChanged, [&](int value) {
            seen.append(value * 10 + depth);
            ++depth;
            bar.setMaximum(1552);
            --depth;
        });
        bar.setValue(1800);
        QCOMPARE(seen, (QList<int>{18000, 15521}));
        QCOMPARE(bar.value(), 1552);
    }
}

void ScrollBarTest::stepRepaints_data()
{
    QTest::addColumn<int>("from"); // -1: a step between the ends that moves no pixel; -2: one that moves
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("expected"); // "nothing", "slider" or "whole"
    QTest::newRow("a step that moves no pixel") << -1 << ""
                                                << "nothing";
    QTest::newRow("a step that moves the slider") << -2 << ""
                                                  << "slider";
    QTest::newRow("from one end") << 0 << ""
                                  << "whole";
    QTest::newRow("onto the other end") << 1551 << ""
                                        << "whole";
    // Qt repaints only the parts whose hover changed: the bar shows two looks until the next paint.
    QTest::newRow("while the pointer moves over the bar") << -2 << "pointer"
                                                          << "whole";
    // Styles other than the one whose pieces are proven are drawn by themselves, whole.
    QTest::newRow("the bar given another style") << -2 << "bar style"
                                                 << "whole";
    QTest::newRow("another application style") << -2 << "application style"
                                               << "whole";
}

void ScrollBarTest::stepRepaints()
{
    QFETCH(int, from);
    QFETCH(QString, before);
    QFETCH(QString, expected);
    const QString applicationStyle = QApplication::style()->name();
    if (before == QStringLiteral("application style"))
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    const auto restore = qScopeGuard([&] {
        if (QApplication::style()->name() != applicationStyle)
            QApplication::setStyle(QStyleFactory::create(applicationStyle));
    });
    Stage stage(Kind::Ours, 1552);
    QVERIFY(stage.Show());
    QScrollBar& bar = stage.Bar();
    if (from < 0)
        from = StepFrom(bar, 700, from == -2);
    bar.setValue(from);
    stage.Shown();
    std::unique_ptr<QStyle> barStyle;
    if (before == QStringLiteral("pointer")) {
        testbar::MoveTo(bar, CentreOf(bar, QStyle::SC_ScrollBarAddLine));
        QVERIFY(bar.underMouse());
        stage.Shown();
        testbar::MoveTo(bar, CentreOf(bar, QStyle::SC_ScrollBarSlider));
    } else if (before == QStringLiteral("bar style")) {
        barStyle.reset(QStyleFactory::create(QStringLiteral("Windows")));
        bar.setStyle(barStyle.get());
        stage.Shown();
    }
    PaintWatch paints;
    bar.installEventFilter(&paints);
    bar.setValue(from + 1);
    stage.Shown();
    if (expected == QStringLiteral("nothing")) {
        QCOMPARE(paints.count, 0);
        return;
    }
    QCOMPARE(paints.count, 1);
    if (expected == QStringLiteral("whole"))
        QCOMPARE(paints.last, QRegion(bar.rect()));
    else // the old and the new slider, with the column either side that its drawing reaches
        QCOMPARE(paints.last, QRegion((SliderAt(bar, from) | SliderAt(bar, from + 1)).adjusted(-1, 0, 1, 0)));
}

QTEST_MAIN(ScrollBarTest)
#include "test_scrollbar.moc"
