// SPDX-License-Identifier: GPL-3.0-or-later
// The "Messungen" panel on a real X server: a pointer click on the copy button fills the X
// clipboard. With QUELVARIN_SCREENSHOT=<file.png> the screen is kept as a picture afterwards.
#include "sim/Answer.h"
#include "window/MeasurementsPanel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

bool RunTool(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

} // namespace

class MeasurementsPanelX11Test : public QObject {
    Q_OBJECT

private slots:
    void pointerClickCopies();
};

void MeasurementsPanelX11Test::pointerClickCopies()
{
    QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
    // The demo capture at "1 µs", mask 10000000: trigger on sample 256, markers on two rising
    // edges of the 40 % PWM period, samples 56 and 156.
    const sim::Answer demo = sim::MakeAnswer(0, 0x80);
    MeasurementsPanel panel;
    panel.ShowMeasurements(demo.Samples, measure::RangeBetweenMarkers(56, 156), 0, 256);
    panel.setGeometry(40, 40, 1180, 330);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));

    QGuiApplication::clipboard()->setText(u"old"_s);
    auto* copy = panel.findChild<QPushButton*>(u"CopyButton"_s);
    QVERIFY(copy);
    const QPoint centre = copy->mapToGlobal(copy->rect().center());
    QVERIFY(RunTool(u"xdotool"_s, {u"mousemove"_s, u"--sync"_s, QString::number(centre.x()),
                                   QString::number(centre.y()), u"click"_s, u"1"_s}));
    QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::clipboard()->text().startsWith(u"von \u2212200 µs bis \u2212100 µs"_s),
                             5000);
    QVERIFY(QGuiApplication::clipboard()->text().contains(u"\nCH 2\t2\t1\t100 µs\t"_s));

    const QString screenshot = qEnvironmentVariable("QUELVARIN_SCREENSHOT");
    if (!screenshot.isEmpty())
        QVERIFY(RunTool(u"import"_s, {u"-window"_s, u"root"_s, screenshot}));
}

QTEST_MAIN(MeasurementsPanelX11Test)
#include "test_measurementspanel_x11.moc"
