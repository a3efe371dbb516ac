// SPDX-License-Identifier: GPL-3.0-or-later
// The figures under the mouse in the digital area, over the demo capture at "1 µs": what each
// point gives, the tooltip a resting mouse gets, and on the xcb platform the real pointer's.
// With QUELVARIN_SCREENSHOT set there, the screen with the tooltip is stored in that file.
#include "tests/support/Windows.h"
#include "window/Unit1.h"

#include "sim/Answer.h"
#include "window/Application.h"
#include "window/PaintBox.h"

#include <QApplication>
#include <QHelpEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <memory>

namespace {

QString Lines(const char* level, const char* width, const char* period, const char* frequency, const char* duty)
{
    return QStringLiteral("%1\nPulsbreite: %2\nPeriode: %3\nFrequenz: %4\nTastgrad: %5")
        .arg(QString::fromUtf8(level), QString::fromUtf8(width), QString::fromUtf8(period),
             QString::fromUtf8(frequency), QString::fromUtf8(duty));
}

const QString ClockFiguresHigh = Lines("CH 1: High", "5 µs", "10 µs", "100 kHz", "50 %");
const QString MarkerHint = QStringLiteral("rechts/links Klick setzt Marker");

// Rows of the digital area: CH 1's trace lies between its high line (36) and its low line (48).
constexpr int Ch1Row = 42;
constexpr int RowBetweenCh0AndCh1 = 30;

} // namespace

class TraceFiguresTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void figuresAtPoint_data();
    void figuresAtPoint();
    void restingMouseShowsThem();
    void realPointerShowsThem();

private:
    QTemporaryDir config_;
    std::unique_ptr<TForm1> form_;
};

void TraceFiguresTest::initTestCase()
{
    window::SetUpApplication();
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
}

void TraceFiguresTest::init()
{
    form_ = testsupport::OpenDisconnectedWindow();
    QVERIFY(form_);
    // The capture starts 244 samples into the demo signal: the clock rises on samples 1, 11, 21, …
    testsupport::EditRecording(*form_, [](capture::Recording& r) {
        r = {sim::MakeAnswer(0, 0x80).Samples, 256, 0, 0};
    });
}

void TraceFiguresTest::cleanup()
{
    QToolTip::hideText();
    form_.reset();
}

void TraceFiguresTest::figuresAtPoint_data()
{
    QTest::addColumn<bool>("zoom");
    QTest::addColumn<int>("viewStart");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("figures");
    QTest::newRow("clock high") << false << 0 << QPoint(3 * 12, Ch1Row) << ClockFiguresHigh;
    QTest::newRow("clock low") << false << 0 << QPoint(3 * 17 + 2, Ch1Row)
                               << Lines("CH 1: Low", "5 µs", "10 µs", "100 kHz", "50 %");
    QTest::newRow("top of the band") << false << 0 << QPoint(3 * 12, 34) << ClockFiguresHigh;
    QTest::newRow("bottom of the band") << false << 0 << QPoint(3 * 12, 50) << ClockFiguresHigh;
    QTest::newRow("between two bands") << false << 0 << QPoint(3 * 12, RowBetweenCh0AndCh1) << QString();
    QTest::newRow("above the first band") << false << 0 << QPoint(3 * 12, 4) << QString();
    QTest::newRow("below the last band") << false << 0 << QPoint(3 * 12, 196) << QString();
    QTest::newRow("right of the picture") << false << 0 << QPoint(1344, Ch1Row) << QString();
    QTest::newRow("level from before the capture")
        << false << 0 << QPoint(2, Ch1Row) << Lines("CH 1: Low", "—", "—", "—", "—");
    // The PWM's 40 % period rises on sample 56.
    QTest::newRow("pwm high") << false << 0 << QPoint(3 * 60, 66)
                              << Lines("CH 2: High", "40 µs", "100 µs", "10 kHz", "40 %");
    QTest::newRow("pwm low") << false << 0 << QPoint(3 * 100, 66)
                             << Lines("CH 2: Low", "60 µs", "100 µs", "10 kHz", "40 %");
    // Zoomed and scrolled: column 30 shows sample 1002, signal sample 1246: the clock is high.
    QTest::newRow("zoomed and scrolled") << true << 1000 << QPoint(30, Ch1Row) << ClockFiguresHigh;
    // The capture's last sample lies in a cycle that the capture ends first.
    QTest::newRow("cycle cut by the capture's end")
        << false << capture::SampleCount - 448 << QPoint(3 * 447, Ch1Row) << Lines("CH 1: Low", "—", "—", "—", "—");
}

void TraceFiguresTest::figuresAtPoint()
{
    QFETCH(bool, zoom);
    QFETCH(int, viewStart);
    QFETCH(QPoint, point);
    QFETCH(QString, figures);
    form_->Capture.SetZoom(zoom);
    form_->Capture.SetViewStart(viewStart);
    QCOMPARE(form_->Capture.ViewStart(), viewStart);
    QCOMPARE(form_->TraceFigures(point), figures);
}

void TraceFiguresTest::restingMouseShowsThem()
{
    window::PaintBox* area = form_->PaintBox1;
    const auto rest = [area](QPoint at) {
        QHelpEvent help(QEvent::ToolTip, at, area->mapToGlobal(at));
        QApplication::sendEvent(area, &help);
    };
    rest({3 * 12, Ch1Row});
    QTRY_COMPARE(QToolTip::text(), ClockFiguresHigh);
    // Off the traces the area's own hint stays.
    rest({3 * 12, RowBetweenCh0AndCh1});
    QTRY_COMPARE(QToolTip::text(), MarkerHint);
    QCOMPARE(area->toolTip(), MarkerHint);
}

void TraceFiguresTest::realPointerShowsThem()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs the xcb platform: run as test_tracefigures_xcb");
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    const auto moveTo = [this](QPoint at) {
        const QPoint global = form_->PaintBox1->mapToGlobal(at);
        return QProcess::execute(QStringLiteral("xdotool"),
                                 {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
                                  QString::number(global.y())}) == 0;
    };
    QVERIFY(moveTo({3 * 12, Ch1Row}));
    QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible() && QToolTip::text() == ClockFiguresHigh, 5000);

    const QString screenshot = qEnvironmentVariable("QUELVARIN_SCREENSHOT");
    if (!screenshot.isEmpty())
        QCOMPARE(QProcess::execute(QStringLiteral("import"),
                                   {QStringLiteral("-window"), QStringLiteral("root"), screenshot}),
                 0);

    QVERIFY(moveTo({3 * 12, RowBetweenCh0AndCh1}));
    QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible() && QToolTip::text() == MarkerHint, 5000);
}

QTEST_MAIN(TraceFiguresTest)
#include "test_tracefigures.moc"
