// SPDX-License-Identifier: GPL-3.0-or-later
// What the window system sees of the decoder window, on an X server of its own with the xcb
// platform: a real click on "Dekoder" opens it, its title, and its place below the main window.
// With QUELVARIN_SCREENSHOT set, the screen over the decoded demo capture is stored there.
#include "sim/Answer.h"
#include "tests/support/Windows.h"
#include "tests/support/X11Window.h"
#include "window/AnnotationStrip.h"
#include "window/DecoderPanel.h"
#include "window/DecoderWindow.h"
#include "window/PaintBox.h"

#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Runs a program to its end and gives its output.
QString Output(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

class DecoderWindowX11Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void realClickOpensTheWindowBelow();
};

void DecoderWindowX11Test::initTestCase()
{
    QApplication::setApplicationDisplayName(QStringLiteral("Quelvarin"));
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs the xcb platform: run it with quelvarin_add_xcb_test");
}

void DecoderWindowX11Test::realClickOpensTheWindowBelow()
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    const std::unique_ptr<TForm1> opened = testsupport::OpenDisconnectedWindow();
    QVERIFY(opened);
    TForm1& form = *opened;
    form.SampleRate->setCurrentIndex(0);
    form.Capture.SetRecording(
        {sim::TriggeredCapture(sim::SourceFor(sim::Pattern::Demo, 0), sim::TriggerSearchSamples, 0).Samples, 0, 0, 0});

    // A click of the real pointer, through the X server.
    const QPoint centre = form.Dekoder->mapToGlobal(form.Dekoder->rect().center());
    QVERIFY(testsupport::RealClick(centre));
    QTRY_VERIFY_WITH_TIMEOUT(form.DecoderWindow() && form.DecoderWindow()->isVisible(), 20000);
    window::DecoderWindow* decoder = form.DecoderWindow();
    QVERIFY(QTest::qWaitForWindowExposed(decoder));

    const QString title =
        Output(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::number(decoder->winId())});
    QVERIFY2(title.startsWith(QStringLiteral("Protokolldekoder")), qPrintable(title));

    // The test's screen leaves room below the main window.
    QTRY_COMPARE_WITH_TIMEOUT(decoder->frameGeometry().top(), form.frameGeometry().bottom() + 1, 5000);
    QCOMPARE(decoder->frameGeometry().left(), form.frameGeometry().left());
    QVERIFY(decoder->screen()->availableGeometry().contains(decoder->frameGeometry()));
    QCOMPARE(form.Dekoder->focusPolicy(), Qt::NoFocus);
    // Straight below, the strip's columns are the digital area's columns on the screen.
    QCOMPARE(decoder->Decoders->Strip->mapToGlobal(QPoint(0, 0)).x(), form.PaintBox1->mapToGlobal(QPoint(0, 0)).x());

    const QByteArray shot = qgetenv("QUELVARIN_SCREENSHOT");
    if (!shot.isEmpty()) {
        window::DecoderPanel* panel = decoder->Decoders;
        QSignalSpy shown(panel, &window::DecoderPanel::ResultShown);
        decode::DecoderStack uart{
            {{QStringLiteral("uart"),
              {{QStringLiteral("rx"), 0}},
              {{QStringLiteral("baudrate"), 100000}, {QStringLiteral("format"), QStringLiteral("ascii")}}}}};
        decode::DecoderStack spi{{{QStringLiteral("spi"),
                                   {{QStringLiteral("clk"), 3}, {QStringLiteral("mosi"), 4}, {QStringLiteral("cs"), 5}},
                                   {}}}};
        panel->SetConfig({uart, spi});
        QVERIFY(shown.wait(20000));
        QVERIFY(testsupport::StoreScreenshotIfAsked({decoder, &form}));
    }
}

QTEST_MAIN(DecoderWindowX11Test)
#include "test_decoderwindow_x11.moc"
