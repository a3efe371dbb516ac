// SPDX-License-Identifier: GPL-3.0-or-later
// Under a real X server: after scroll steps, zoom switches and marker presses, some handled
// before the last repaint came, the screen shows exactly the pictures the areas keep.
#include "tests/support/Captures.h"
#include "tests/support/Wait.h"
#include "tests/support/Windows.h"
#include "window/PaintBox.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Key and mouse events drive the window, and after each batch a grab of the real screen is
// compared, pixel for pixel, with the pictures the two paint boxes hold. Events are delivered
// directly, so a batch can be handled before the event loop repaints anything. Comparisons are
// polled, since the screen catches up only once events are processed.
QImage OnScreen(TForm1& form)
{
    return form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

bool ScreenShowsThePictures(TForm1& form)
{
    // One grab serves both areas, so they are compared as they stood at the same moment.
    const QImage screen = OnScreen(form);
    for (const window::PaintBox* area : {form.PaintBox1, form.PaintBox2}) {
        const QImage picture = area->Picture();
        // pos() is relative to the parent widget, so this holds only while the paint boxes lie
        // directly on the form.
        if (screen.copy(QRect(area->pos(), picture.size())) != picture)
            return false;
    }
    return true;
}

void Press(QWidget* target, int key)
{
    // sendEvent returns after the key is handled and, unlike a posted event, leaves no turn of the
    // event loop for a repaint.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
}

} // namespace

class ScrolledScreenTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    }

    void screenFollowsEveryStep()
    {
        const std::unique_ptr<TForm1> form = testsupport::OpenDisconnectedWindow();
        QVERIFY(form);
        capture::SampleArray samples = testsupport::Ramp(7);
        // Flipping four of the eight bits in every second sample makes neighbours differ strongly,
        // so a picture off by one sample shows.
        for (std::size_t i = 0; i < samples.size(); i += 2)
            samples[i] ^= 0x5A;
        testsupport::EditRecording(*form, [&](capture::Recording& r) {
            r.Samples = samples;
            r.TriggerPos = 470;
        });
        QVERIFY(testsupport::WaitFor([&] { return ScreenShowsThePictures(*form); }, 10000));

        // Gives an empty string on success and otherwise the name of the step, which the failed
        // comparison then prints.
        const auto settled = [&](const char* after) {
            return testsupport::WaitFor([&] { return ScreenShowsThePictures(*form); }, 10000)
                       ? QString()
                       : QString::fromLatin1(after);
        };
        // Steps one at a time, then many before any repaint, past the trigger and round the ring.
        for (int i = 0; i < 5; ++i) {
            Press(form->ScrollBar1, Qt::Key_Down);
            QCOMPARE(settled("a single step"), QString());
        }
        // Of 600 keys 85 go up and 515 down, a net 430 down with frequent reversals.
        for (int i = 0; i < 600; ++i)
            Press(form->ScrollBar1, i % 7 == 6 ? Qt::Key_Up : Qt::Key_Down);
        QCOMPARE(settled("steps without repaints between them"), QString());
        QTest::mousePress(form->PaintBox1, Qt::RightButton, {}, QPoint(700, 40));
        Press(form->ScrollBar1, Qt::Key_Down);
        QTest::mousePress(form->PaintBox1, Qt::LeftButton, {}, QPoint(3, 40));
        QCOMPARE(settled("markers moved around a step"), QString());
        form->ZoomX4->click();
        for (int i = 0; i < 20; ++i)
            Press(form->ScrollBar1, Qt::Key_Up);
        QCOMPARE(settled("zoomed steps"), QString());
        // The second click returns to the normal width, for which the start checked at the end
        // holds.
        form->ZoomX4->click();
        Press(form->ScrollBar1, Qt::Key_End);
        QCOMPARE(settled("the end of the range"), QString());
        QCOMPARE(form->Capture.ViewStart(), 1552);
    }

private:
    QTemporaryDir config_;
};

QTEST_MAIN(ScrolledScreenTest)
#include "test_scrolledscreen_x11.moc"
