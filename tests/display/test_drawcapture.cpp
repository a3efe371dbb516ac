// DrawCapture and the paint of the digital area in the window: what both areas show, when.
#include "platform/PaintBox.h"
#include "tests/support/ReferencePicture.h"
#include "tests/support/Wait.h"
#include "tests/support/Windows.h"
#include "window/Application.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

testref::Scene SceneOf(const TForm1& form)
{
    testref::Scene scene;
    scene.samples = form.Capture.Samples;
    scene.start = form.Capture.ViewStart;
    scene.end = form.Capture.ViewEnd;
    scene.p = form.ZoomX4->isChecked() ? 12 : 3;
    scene.marker1X = form.Capture.Marker1X;
    scene.marker2X = form.Capture.Marker2X;
    scene.triggerPos = form.Capture.TriggerPos;
    return scene;
}

void SetCounter(TForm1& form, int offset)
{
    for (int i = 0; i < capture::SampleCount; ++i)
        form.Capture.Samples[i] = std::uint8_t(i + offset);
}

} // namespace

class DrawCaptureTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void drawsTheGivenRangeWithTheZoom_data();
    void drawsTheGivenRangeWithTheZoom();
    void readoutsComeBetweenMarkersAndTrigger();
    void paintDrawsTheCurrentView();
    void bothAreasShowTheNewPicture();
    void noRepaintLoop();
    void analogAreaLeavesItsLastColumnToTheWindow();

private:
    QTemporaryDir config_;
    std::unique_ptr<TForm1> form_;
};

void DrawCaptureTest::initTestCase()
{
    window::SetUpApplication();
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    form_ = testsupport::OpenDisconnectedWindow();
    QVERIFY(form_);
}

void DrawCaptureTest::drawsTheGivenRangeWithTheZoom_data()
{
    QTest::addColumn<bool>("zoom");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("triggerPos");
    QTest::newRow("normal, trigger inside") << false << 300 << 400;
    QTest::newRow("zoomed, trigger at the end") << true << 1000 << 1111;
    QTest::newRow("zoomed, trigger outside") << true << 1888 << 1887;
}

void DrawCaptureTest::drawsTheGivenRangeWithTheZoom()
{
    QFETCH(bool, zoom);
    QFETCH(int, start);
    QFETCH(int, triggerPos);
    TForm1& form = *form_;
    SetCounter(form, 3);
    form.ZoomX4->setChecked(zoom);
    form.Capture.ViewStart = start;
    form.Capture.ViewEnd = start + (zoom ? 111 : 447);
    form.Capture.Marker1X = 400;
    form.Capture.Marker2X = 1200;
    form.Capture.TriggerPos = triggerPos;
    form.DrawCapture(form.Capture.ViewStart, form.Capture.ViewEnd);
    const testref::Scene scene = SceneOf(form);
    QCOMPARE(testref::FirstDifference(form.PaintBox1->Picture(), testref::ReferenceDigital(scene)), QString());
    QCOMPARE(testref::FirstDifference(form.PaintBox2->Picture(), testref::ReferenceAnalog(scene)), QString());
}

void DrawCaptureTest::readoutsComeBetweenMarkersAndTrigger()
{
    TForm1& form = *form_;
    form.Capture.Samples.fill(0);
    form.ZoomX4->setChecked(false);
    form.Capture.ViewStart = 0;
    form.Capture.ViewEnd = 447;
    form.Capture.Marker1X = 99;
    form.Capture.Marker2X = 150;
    form.Capture.TriggerPos = 50; // column 150, under marker 2
    form.PaintBox1->Picture().fill(Qt::white);
    form.PaintBox2->Picture().fill(Qt::white);
    form.C1Time->clear();

    QImage digital, analog;
    const auto watch = connect(form.C1Time, &QLineEdit::textChanged, this, [&] {
        digital = form.PaintBox1->Picture().copy();
        analog = form.PaintBox2->Picture().copy();
    });
    form.DrawCapture(0, 447);
    disconnect(watch);

    QVERIFY(!digital.isNull());
    QCOMPARE(digital.pixel(99, 100) & 0xFFFFFF, 0x00FFFFu);  // marker 1 already there
    QCOMPARE(digital.pixel(150, 100) & 0xFFFFFF, 0x00FF00u); // marker 2, not yet the trigger
    QCOMPARE(analog.pixel(500, 100) & 0xFFFFFF, 0xFFFFFFu);  // the analog area comes afterwards
    QCOMPARE(form.PaintBox1->Picture().pixel(150, 100) & 0xFFFFFF, 0xFF0000u);
    QCOMPARE(form.PaintBox2->Picture().pixel(500, 100) & 0xFFFFFF, 0x000000u);
}

void DrawCaptureTest::paintDrawsTheCurrentView()
{
    TForm1& form = *form_;
    SetCounter(form, 100);
    form.ZoomX4->setChecked(true);
    form.Capture.ViewStart = 700;
    form.Capture.ViewEnd = 811;
    form.Capture.Marker1X = 5;
    form.Capture.Marker2X = 17;
    form.Capture.TriggerPos = 701;
    form.PaintBox1->Picture().fill(Qt::white);
    form.PaintBox2->Picture().fill(Qt::white);
    form.C1Time->clear();

    form.PaintBox1->repaint();
    const testref::Scene scene = SceneOf(form);
    QCOMPARE(testref::FirstDifference(form.PaintBox1->Picture(), testref::ReferenceDigital(scene)), QString());
    QCOMPARE(testref::FirstDifference(form.PaintBox2->Picture(), testref::ReferenceAnalog(scene)), QString());
    QCOMPARE(form.C1Time->text(), QStringLiteral("0 \u00B5s"));
    // What the box shows is its picture.
    const QImage shown = form.PaintBox1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(testref::FirstDifference(shown, testref::ReferenceDigital(scene)), QString());
}

void DrawCaptureTest::bothAreasShowTheNewPicture()
{
    TForm1& form = *form_;
    testsupport::SettleEvents(); // let pending paints go by
    PaintCounter digital(form.PaintBox1), analog(form.PaintBox2);
    SetCounter(form, 0);
    form.ZoomX4->setChecked(false);
    form.Capture.ViewStart = 10;
    form.Capture.ViewEnd = 457;
    form.Capture.TriggerPos = 20;
    form.DrawCapture(10, 457);
    QVERIFY(testsupport::WaitFor([&] { return digital.count > 0 && analog.count > 0; }, 3000));

    // The window on screen now holds both pictures.
    const QImage window = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const testref::Scene scene = SceneOf(form);
    const QPoint at1 = form.PaintBox1->mapTo(&form, QPoint(0, 0));
    const QPoint at2 = form.PaintBox2->mapTo(&form, QPoint(0, 0));
    QCOMPARE(testref::FirstDifference(window.copy(QRect(at1, QSize(1344, 197))), testref::ReferenceDigital(scene)),
             QString());
    QCOMPARE(testref::FirstDifference(window.copy(QRect(at2, QSize(1344, 135))), testref::ReferenceAnalog(scene)),
             QString());
}

void DrawCaptureTest::noRepaintLoop()
{
    TForm1& form = *form_;
    form.PaintBox1->update();
    testsupport::SettleEvents();
    PaintCounter digital(form.PaintBox1), analog(form.PaintBox2);
    form.PaintBox1->update();
    // A paint that asks for the next one would paint again in every round.
    for (int round = 0; round < 10; ++round)
        testsupport::SettleEvents();
    QVERIFY2(digital.count >= 1 && digital.count <= 2, qPrintable(QString::number(digital.count)));
    QVERIFY2(analog.count <= 2, qPrintable(QString::number(analog.count)));
}

void DrawCaptureTest::analogAreaLeavesItsLastColumnToTheWindow()
{
    TForm1& form = *form_;
    QCOMPARE(form.PaintBox2->width(), 1345);
    QCOMPARE(form.PaintBox2->Picture().width(), 1344);
    form.DrawCapture(form.Capture.ViewStart, form.Capture.ViewEnd);
    const QImage window = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint at2 = form.PaintBox2->mapTo(&form, QPoint(0, 0));
    const QRgb background = form.palette().color(QPalette::Window).rgb() & 0xFFFFFF;
    QVERIFY(background != 0xC0C0C0 && background != 0);
    for (int y = 0; y < 135; ++y) {
        QCOMPARE(window.pixel(at2.x() + 1343, at2.y() + y) & 0xFFFFFF,
                 form.PaintBox2->Picture().pixel(1343, y) & 0xFFFFFF);
        QCOMPARE(window.pixel(at2.x() + 1344, at2.y() + y) & 0xFFFFFF, background);
    }
}

QTEST_MAIN(DrawCaptureTest)
#include "test_drawcapture.moc"
