// SPDX-License-Identifier: GPL-3.0-or-later
// What the screen shows of the window's scroll bar is, at values all over both ranges and in each
// state a user can bring it into, what it shows of a plain QScrollBar of the same style, geometry
// and range: its partial repaints and its drawing from kept pieces leave nothing behind.
#include "tests/platform/ScrollBarStage.h"

#include <QApplication>
#include <QPaintEvent>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <tuple>

using testbar::CentreOf;
using testbar::Kind;
using testbar::MoveTo;
using testbar::Stage;

namespace {

// What the screen shows of one bar, hashed: the values of a range are too many to keep as images.
using Frames = std::vector<size_t>;

// Counts the paints that cover less than the whole bar.
class PartialPaints : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint &&
            static_cast<QPaintEvent*>(event)->rect() != static_cast<QWidget*>(watched)->rect())
            ++count;
        return false;
    }
};

Frames Through(Stage& stage, const std::vector<int>& values)
{
    Frames frames;
    frames.reserve(values.size());
    for (int value : values) {
        stage.Bar().setValue(value);
        const QImage shown = stage.Shown();
        frames.push_back(qHashBits(shown.constBits(), static_cast<size_t>(shown.sizeInBytes())));
    }
    return frames;
}

// Brings a shown bar into a state by the events a user's mouse gives it. False if the state did
// not take, so a row never passes by comparing two bars in the wrong state.
using Setup = std::function<bool(Stage&)>;

bool Hover(QScrollBar& bar, QStyle::SubControl part)
{
    MoveTo(bar, CentreOf(bar, part));
    return bar.underMouse();
}

// A press on an arrow or the groove acts at once, and again while it is held.
bool Hold(QScrollBar& bar, QStyle::SubControl part, QAbstractSlider::SliderAction action)
{
    QSignalSpy acted(&bar, &QAbstractSlider::actionTriggered);
    testbar::Press(bar, CentreOf(bar, part));
    return bar.underMouse() && QGuiApplication::mouseButtons() == Qt::LeftButton &&
           (action == QAbstractSlider::SliderNoAction ? acted.isEmpty()
                                                      : acted.size() == 1 && acted.at(0).at(0).toInt() == action);
}

struct State {
    const char* name;
    Setup setup;
};

// keep holds the windows a state opens, for as long as the bar is stepped.
std::vector<State> States(std::vector<std::unique_ptr<QWidget>>& keep)
{
    const auto elsewhere = [&keep] {
        auto other = std::make_unique<QWidget>();
        other->setGeometry(40, 200, 200, 100);
        other->show();
        other->activateWindow();
        const bool active = QTest::qWaitForWindowActive(other.get());
        keep.push_back(std::move(other));
        return active;
    };
    return {
        {"at rest", [](Stage& stage) { return !stage.Bar().underMouse() && !stage.Bar().hasFocus(); }},
        {"hovering the slider", [](Stage& stage) { return Hover(stage.Bar(), QStyle::SC_ScrollBarSlider); }},
        {"hovering the left arrow", [](Stage& stage) { return Hover(stage.Bar(), QStyle::SC_ScrollBarSubLine); }},
        {"hovering the right arrow", [](Stage& stage) { return Hover(stage.Bar(), QStyle::SC_ScrollBarAddLine); }},
        {"hovering the groove", [](Stage& stage) { return Hover(stage.Bar(), QStyle::SC_ScrollBarAddPage); }},
        {"dragging the slider",
         [](Stage& stage) {
             return Hold(stage.Bar(), QStyle::SC_ScrollBarSlider, QAbstractSlider::SliderNoAction) &&
                    stage.Bar().isSliderDown();
         }},
        {"holding the left arrow",
         [](Stage& stage) {
             return Hold(stage.Bar(), QStyle::SC_ScrollBarSubLine, QAbstractSlider::SliderSingleStepSub);
         }},
        {"holding the right arrow",
         [](Stage& stage) {
             return Hold(stage.Bar(), QStyle::SC_ScrollBarAddLine, QAbstractSlider::SliderSingleStepAdd);
         }},
        {"holding the groove",
         [](Stage& stage) {
             return Hold(stage.Bar(), QStyle::SC_ScrollBarAddPage, QAbstractSlider::SliderPageStepAdd);
         }},
        {"holding an arrow, pointer moved off it",
         [](Stage& stage) {
             QScrollBar& bar = stage.Bar();
             if (!Hold(bar, QStyle::SC_ScrollBarAddLine, QAbstractSlider::SliderSingleStepAdd))
                 return false;
             const QImage held = stage.Shown();
             MoveTo(bar, QPoint(bar.width() - 6, bar.height() + 2));
             return stage.Shown() != held; // the arrow stops looking pressed
         }},
        {"focus after a click",
         [](Stage& stage) {
             QScrollBar& bar = stage.Bar();
             const QPoint groove = CentreOf(bar, QStyle::SC_ScrollBarAddPage);
             testbar::Press(bar, groove);
             testbar::Release(bar, groove);
             MoveTo(bar, QPoint(-40, 2)); // off the bar, still in its window
             return bar.hasFocus() && !bar.underMouse();
         }},
        {"focus after a click, hovering the slider",
         [](Stage& stage) {
             QScrollBar& bar = stage.Bar();
             const QPoint groove = CentreOf(bar, QStyle::SC_ScrollBarAddPage);
             testbar::Press(bar, groove);
             testbar::Release(bar, groove);
             return bar.hasFocus() && Hover(bar, QStyle::SC_ScrollBarSlider);
         }},
        {"window inactive", [elsewhere](Stage& stage) { return elsewhere() && !stage.Bar().isActiveWindow(); }},
        {"window inactive, hovering the slider",
         [elsewhere](Stage& stage) {
             QScrollBar& bar = stage.Bar();
             return elsewhere() && !bar.isActiveWindow() && Hover(bar, QStyle::SC_ScrollBarSlider);
         }},
        {"disabled",
         [](Stage& stage) {
             stage.Bar().setEnabled(false);
             return !stage.Bar().isEnabled();
         }},
    };
}

// Each frame read back from an X server is a round trip: there the values are fewer.
bool ReadBackFromServer()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Runs of single steps at both ends and in the middle, where the slider meets the arrows and
// moves by less than a pixel and by one, and strides between them: every value took minutes.
std::vector<int> Ascending(int maximum)
{
    const int run = ReadBackFromServer() ? 12 : 24, stride = ReadBackFromServer() ? 97 : 31;
    std::vector<int> values;
    for (int value = 0; value <= maximum; ++value) {
        const bool inRun = value < run || std::abs(value - maximum / 2) < run / 2 || value > maximum - run;
        if (inRun || value % stride == 0)
            values.push_back(value);
    }
    return values;
}

// Steps of every size, to both ends and back, from a fixed seed.
std::vector<int> Jumps(int maximum)
{
    QRandomGenerator random(14);
    std::vector<int> values{maximum / 2, maximum / 2 + 1, 0, 1, 2, maximum, maximum - 1, maximum - 2, 3};
    int value = 3;
    const int steps = ReadBackFromServer() ? 80 : 200;
    for (int i = 0; i < steps; ++i) {
        const int reach = i % 4 == 0 ? maximum : i % 4 == 1 ? 40 : 3;
        value = std::clamp(value + random.bounded(-reach, reach + 1), 0, maximum);
        values.push_back(value);
    }
    return values;
}

// The plain bar repaints whole at every value (each row checks that), so what it shows at a value
// in a state is the same in the ascending and the jumping row: Qt's painting of it, split over
// threads for the long lines, is most of the test's time, and each such frame is painted once.
class PlainFrames {
public:
    // The values of values that no row has painted yet, each once, in their order.
    std::vector<int> Missing(int maximum, int state, const std::vector<int>& values) const
    {
        std::vector<int> missing;
        for (int value : values)
            if (!known_.count({maximum, state, value}) &&
                std::find(missing.begin(), missing.end(), value) == missing.end())
                missing.push_back(value);
        return missing;
    }
    void Add(int maximum, int state, const std::vector<int>& values, const Frames& frames)
    {
        for (size_t i = 0; i < values.size(); ++i)
            known_[{maximum, state, values[i]}] = frames[i];
    }
    Frames Of(int maximum, int state, const std::vector<int>& values) const
    {
        Frames frames;
        for (int value : values)
            frames.push_back(known_.at({maximum, state, value}));
        return frames;
    }

private:
    std::map<std::tuple<int, int, int>, size_t> known_;
};

QString FirstDifferences(const Frames& plain, const Frames& ours, const std::vector<int>& values)
{
    QStringList found;
    for (size_t i = 0; i < plain.size() && found.size() < 8; ++i)
        if (plain[i] != ours[i])
            found.append(QStringLiteral("step %1 (value %2)").arg(i).arg(values[i]));
    return found.join(QStringLiteral(", "));
}

// One thing a user does; the screen is compared after each. Qt repaints only the parts whose look
// changed on a hover, a press or a release, so the looks meet on the screen as they come.
using Act = std::function<void(QScrollBar&)>;

std::vector<Act> Session()
{
    const auto at = [](QStyle::SubControl part) {
        return [part](QScrollBar& bar) { MoveTo(bar, CentreOf(bar, part)); };
    };
    const auto press = [](QStyle::SubControl part) {
        return [part](QScrollBar& bar) { testbar::Press(bar, CentreOf(bar, part)); };
    };
    const auto release = [](QStyle::SubControl part) {
        return [part](QScrollBar& bar) { testbar::Release(bar, CentreOf(bar, part)); };
    };
    const auto key = [](Qt::Key pressed) { return [pressed](QScrollBar& bar) { QTest::keyClick(&bar, pressed); }; };
    const auto slideBy = [](int dx, int dy) {
        return [dx, dy](QScrollBar& bar) { MoveTo(bar, CentreOf(bar, QStyle::SC_ScrollBarSlider) + QPoint(dx, dy)); };
    };
    std::vector<Act> session;
    const auto repeat = [&session](int times, const Act& act) { session.insert(session.end(), times, act); };
    session.push_back(at(QStyle::SC_ScrollBarAddLine));
    for (int click = 0; click < 5; ++click) {
        session.push_back(press(QStyle::SC_ScrollBarAddLine));
        session.push_back(release(QStyle::SC_ScrollBarAddLine));
    }
    session.push_back(press(QStyle::SC_ScrollBarAddLine));
    session.push_back([](QScrollBar& bar) { MoveTo(bar, QPoint(bar.width() - 6, bar.height() + 2)); });
    session.push_back([](QScrollBar& bar) { testbar::Release(bar, QPoint(bar.width() - 6, bar.height() + 2)); });
    repeat(60, key(Qt::Key_Down));
    session.push_back(key(Qt::Key_End));
    session.push_back(press(QStyle::SC_ScrollBarAddLine));
    session.push_back(release(QStyle::SC_ScrollBarAddLine));
    session.push_back(at(QStyle::SC_ScrollBarSlider));
    session.push_back(press(QStyle::SC_ScrollBarSlider));
    for (int step = 1; step <= 12; ++step) // a drag to the left, a pixel at a time and then faster
        session.push_back(slideBy(step < 6 ? -1 : -40, 0));
    session.push_back([](QScrollBar& bar) {
        testbar::MoveAndRelease(bar, CentreOf(bar, QStyle::SC_ScrollBarSlider) + QPoint(-1, 1));
    });
    repeat(30, key(Qt::Key_Up));
    session.push_back(at(QStyle::SC_ScrollBarAddPage));
    session.push_back(press(QStyle::SC_ScrollBarAddPage));
    session.push_back(release(QStyle::SC_ScrollBarAddPage));
    session.push_back(at(QStyle::SC_ScrollBarSubLine));
    session.push_back(key(Qt::Key_Home));
    session.push_back(press(QStyle::SC_ScrollBarSubLine));
    session.push_back(release(QStyle::SC_ScrollBarSubLine));
    session.push_back([](QScrollBar& bar) { MoveTo(bar, QPoint(-40, 2)); });
    repeat(20, key(Qt::Key_Down));
    return session;
}

} // namespace

class ScrollBarPixelsTest : public QObject {
    Q_OBJECT

private slots:
    void sameAsPlain_data();
    void sameAsPlain();
    void sameAsPlainThroughAUsersSession_data();
    void sameAsPlainThroughAUsersSession();

private:
    PlainFrames plainFrames_;
};

void ScrollBarPixelsTest::sameAsPlain_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("jumps");
    std::vector<std::unique_ptr<QWidget>> unused;
    const std::vector<State> states = States(unused);
    for (int maximum : {1552, 1888})
        for (int state = 0; state < static_cast<int>(states.size()); ++state)
            for (bool jumps : {false, true})
                QTest::addRow("0..%d, %s, %s", maximum, states[static_cast<size_t>(state)].name,
                              jumps ? "jumping" : "ascending")
                    << maximum << state << jumps;
}

void ScrollBarPixelsTest::sameAsPlain()
{
    QFETCH(int, maximum);
    QFETCH(int, state);
    QFETCH(bool, jumps);
    const std::vector<int> values = jumps ? Jumps(maximum) : Ascending(maximum);
    Frames frames[2];
    int partial[2] = {};
    for (Kind kind : {Kind::Plain, Kind::Ours}) {
        std::vector<std::unique_ptr<QWidget>> keep;
        const std::vector<State> states = States(keep);
        Stage stage(kind, maximum);
        QVERIFY(stage.Show());
        QVERIFY2(states[static_cast<size_t>(state)].setup(stage), "the state did not take");
        PartialPaints paints;
        stage.Bar().installEventFilter(&paints);
        if (kind == Kind::Plain) {
            const std::vector<int> missing = plainFrames_.Missing(maximum, state, values);
            plainFrames_.Add(maximum, state, missing, Through(stage, missing));
            frames[static_cast<int>(kind)] = plainFrames_.Of(maximum, state, values);
        } else {
            frames[static_cast<int>(kind)] = Through(stage, values);
        }
        partial[static_cast<int>(kind)] = paints.count;
        if (QGuiApplication::mouseButtons() != Qt::NoButton)
            testbar::Release(stage.Bar(), QPoint(-40, 2));
    }
    const Frames& plain = frames[static_cast<int>(Kind::Plain)];
    const Frames& ours = frames[static_cast<int>(Kind::Ours)];
    QVERIFY2(plain == ours, qPrintable(QStringLiteral("differs at ") + FirstDifferences(plain, ours, values)));
    // The comparison is of the quick way only if the quick way was taken.
    QCOMPARE(partial[static_cast<int>(Kind::Plain)], 0);
    // Many steps keep the slider on its pixels and repaint nothing.
    QVERIFY2(partial[static_cast<int>(Kind::Ours)] > static_cast<int>(values.size()) / 3,
             qPrintable(QString::number(partial[static_cast<int>(Kind::Ours)])));
}

void ScrollBarPixelsTest::sameAsPlainThroughAUsersSession_data()
{
    QTest::addColumn<int>("maximum");
    QTest::newRow("0..1552") << 1552;
    QTest::newRow("0..1888") << 1888;
}

void ScrollBarPixelsTest::sameAsPlainThroughAUsersSession()
{
    QFETCH(int, maximum);
    const std::vector<Act> session = Session();
    std::vector<QImage> frames[2];
    std::vector<int> values;
    for (Kind kind : {Kind::Plain, Kind::Ours}) {
        Stage stage(kind, maximum);
        QVERIFY(stage.Show());
        values.clear();
        for (const Act& act : session) {
            act(stage.Bar());
            frames[static_cast<int>(kind)].push_back(stage.Shown());
            values.push_back(stage.Bar().value());
        }
        QCOMPARE(QGuiApplication::mouseButtons(), Qt::NoButton);
    }
    QCOMPARE(values.back(), 20);
    for (size_t i = 0; i < session.size(); ++i)
        QVERIFY2(frames[static_cast<int>(Kind::Ours)][i] == frames[static_cast<int>(Kind::Plain)][i],
                 qPrintable(QStringLiteral("after act %1, at value %2").arg(i).arg(values[i])));
}

QTEST_MAIN(ScrollBarPixelsTest)
#include "test_scrollbarpixels.moc"
