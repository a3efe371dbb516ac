// SPDX-License-Identifier: GPL-3.0-or-later
// Under a real X server: the stored picture of the view is, pixel for pixel, what the window
// showed on screen when Store was pressed.
#include "tests/support/CaptureFiles.h"
#include "tests/support/DialogScript.h"
#include "tests/support/TestCaptures.h"
#include "tests/support/Windows.h"
#include "window/PaintBox.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Reads the window's pixels back from the screen, so the window must be visible and uncovered. The
// fixed format makes the result comparable with the pictures the window keeps.
QImage OnScreen(TForm1& form)
{
    return form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Returns -1 for images of different size, which can never pass for the 0 of equal images. A count
// tells more in a failure message than a plain "not equal".
int DifferingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

} // namespace

class StorePictureX11Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pictureIsWhatTheScreenShowed();

private:
    QTemporaryDir config_;
    QTemporaryDir dir_;
};

void StorePictureX11Test::initTestCase()
{
    // On another platform plugin, offscreen for example, the grab would not come from an X server,
    // so the test fails there instead of passing for nothing.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    QVERIFY(dir_.isValid());
}

void StorePictureX11Test::pictureIsWhatTheScreenShowed()
{
    const std::unique_ptr<TForm1> form = testsupport::OpenDisconnectedWindow();
    QVERIFY(form);
    form->SampleRate->setCurrentIndex(4);
    // Changing the recording does not stand for drawing it, so DrawCapture follows with the range
    // in view.
    testsupport::EditRecording(*form, [&](capture::Recording& r) {
        r.Samples = testsupport::Ramp(3);
        r.TriggerPos = 200;
    });
    form->DrawCapture(form->Capture.ViewStart(), form->Capture.ViewEnd());
    // The server has the new capture once its digital area shows the kept picture.
    const QRect digital(form->PaintBox1->pos(), form->PaintBox1->Picture().size());
    // Declared outside the wait so that the grab that matched is still there for the comparisons
    // below.
    QImage screen;
    // Drawing reaches the X server with a delay, so the window is grabbed again and again for up
    // to 10 s until it matches.
    QVERIFY(QTest::qWaitFor(
        [&] {
            screen = OnScreen(*form);
            return screen.copy(digital) == form->PaintBox1->Picture();
        },
        10000));

    // The screen was grabbed before Store is pressed, so the dialog cannot be in it.
    const QString path = dir_.filePath(QStringLiteral("screen.png"));
    testsupport::DialogScript script({testsupport::ChooseFile(path, QStringLiteral("PNG-Bild der Ansicht (*.png)"))});
    script.Run([&] { form->BtnStore->click(); });
    QCOMPARE(script.Unanswered(), 0);

    const QImage stored = QImage::fromData(testsupport::ReadFile(path), "PNG").convertToFormat(QImage::Format_RGB32);
    QCOMPARE(stored.size(), QSize(1398, 425));
    QCOMPARE(screen.size(), stored.size());
    const QRect analog(form->PaintBox2->pos(), form->PaintBox2->Picture().size());
    // The two drawing areas are compared on their own first, so a failure tells which part differs
    // before the whole window is counted.
    QCOMPARE(stored.copy(digital), screen.copy(digital));
    QCOMPARE(stored.copy(analog), screen.copy(analog));
    QCOMPARE(DifferingPixels(stored, screen), 0);
}

QTEST_MAIN(StorePictureX11Test)
#include "test_storepicture_x11.moc"
