// SPDX-License-Identifier: GPL-3.0-or-later
// Every key of the main window pressed for real, through the X server (xdotool), on a window
// connected to a simulated device, and the keys the controls had before still as they were: Alt+S,
// the scroll bar's own keys, Esc and Return in the mask field.
#include "tests/support/DeviceWindow.h"
#include "tests/support/PromptAnswer.h"
#include "tests/support/Windows.h"
#include "tests/support/X11Window.h"
#include "tests/window/KeptHistory.h"
#include "window/Unit1.h"

#include "capture/CaptureHistory.h"
#include "capture/ViewSpan.h"
#include "platform/MaskEdit.h"
#include "window/Application.h"
#include "window/DecoderWindow.h"
#include "window/HistoryBrowser.h"
#include "window/HistoryModel.h"
#include "window/HistoryWindow.h"
#include "window/PaintBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

bool RealKey(const QString& keys)
{
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}) == 0;
}

// Presses keys and gives the object name of the modal dialog they open, rejecting it.
QString ModalOpenedBy(const QString& keys)
{
    QString name;
    testsupport::OnNextModal([&name](QWidget* modal) {
        name =
            modal->objectName().isEmpty() ? QString::fromLatin1(modal->metaObject()->className()) : modal->objectName();
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    });
    if (!RealKey(keys) || !QTest::qWaitFor([&name] { return !name.isEmpty(); }, 10000))
        return {};
    return name;
}

} // namespace

class KeysXcbTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startByAltS();
    void dialogKeys_data();
    void dialogKeys();
    void wiederholenByStrgR();
    void viewKeys();
    void decoderWindowAndKeyList();
    void scrollBarKeepsItsKeys();
    void maskFieldKeepsItsKeys();
    void historyKeys();

private:
    TForm1& Form() { return window_->Form(); }
    int ViewMiddle() { return Form().Capture.ViewStart() + capture::SamplesPerView(Form().Capture.Zoom()) / 2; }

    std::unique_ptr<testsupport::DeviceWindow> window_;
};

void KeysXcbTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    window::SetUpApplication();
}

void KeysXcbTest::init()
{
    window_ = std::make_unique<testsupport::DeviceWindow>();
    Form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&Form()));
    QVERIFY(Form().Startsampling->isEnabled());
}

void KeysXcbTest::cleanup()
{
    window_.reset();
}

void KeysXcbTest::startByAltS()
{
    const qsizetype before = window_->Device().Received().size();
    QVERIFY(RealKey(QStringLiteral("alt+s")));
    QTRY_VERIFY_WITH_TIMEOUT(window_->Device().Received().size() >= before + 2, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!Form().RunInProgress(), 10000);
}

void KeysXcbTest::dialogKeys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("Strg+S") << "ctrl+s"
                            << "SaveDialog1";
    QTest::newRow("Strg+O") << "ctrl+o"
                            << "OpenDialog1";
    QTest::newRow("Strg+P") << "ctrl+p"
                            << "QInputDialog";
}

void KeysXcbTest::dialogKeys()
{
    QFETCH(QString, keys);
    QFETCH(QString, dialog);
    QCOMPARE(ModalOpenedBy(keys), dialog);
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

void KeysXcbTest::wiederholenByStrgR()
{
    QVERIFY(RealKey(QStringLiteral("ctrl+r")));
    QTRY_VERIFY(Form().Wiederholen->isChecked());
    QVERIFY(RealKey(QStringLiteral("ctrl+r")));
    QTRY_VERIFY(!Form().Wiederholen->isChecked());
}

void KeysXcbTest::viewKeys()
{
    QVERIFY(window_->Acquire());
    const int trigger = 1000;
    testsupport::EditRecording(Form(), [](capture::Recording& r) { r.TriggerPos = trigger; });
    Form().Capture.SetViewStart(capture::ScrollMaximum(false));
    QVERIFY(RealKey(QStringLiteral("ctrl+j")));
    QTRY_COMPARE(ViewMiddle(), trigger);

    // A real click on CH 1's trace (the demo's clock, an edge every five samples) sets a marker.
    QVERIFY(testsupport::RealClick(Form().PaintBox1->mapToGlobal(QPoint(300, 42))));
    QTRY_COMPARE(Form().Capture.Marker2X(), 300);
    const int from = ViewMiddle();
    QVERIFY(RealKey(QStringLiteral("ctrl+Right")));
    QTRY_VERIFY(ViewMiddle() > from && ViewMiddle() <= from + 5);
    const int reached = ViewMiddle();
    QVERIFY(RealKey(QStringLiteral("ctrl+Right")));
    QTRY_COMPARE(ViewMiddle(), reached + 5);
    QVERIFY(RealKey(QStringLiteral("ctrl+Left")));
    QTRY_COMPARE(ViewMiddle(), reached);
}

void KeysXcbTest::decoderWindowAndKeyList()
{
    QVERIFY(RealKey(QStringLiteral("F1")));
    QTRY_VERIFY(Form().findChild<QMessageBox*>(QStringLiteral("KeyList")));
    auto* list = Form().findChild<QMessageBox*>(QStringLiteral("KeyList"));
    QTRY_VERIFY(list->isVisible());
    QVERIFY(list->text().contains(QStringLiteral("Strg+D")));
    list->close();
    Form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&Form()));

    QVERIFY(RealKey(QStringLiteral("ctrl+d")));
    QTRY_VERIFY_WITH_TIMEOUT(Form().DecoderWindow() && Form().DecoderWindow()->isVisible(), 10000);
    QVERIFY(QTest::qWaitForWindowActive(Form().DecoderWindow()));
    // F1 answers in the decoder window too.
    QVERIFY(RealKey(QStringLiteral("F1")));
    QTRY_VERIFY(list->isVisible());
}

void KeysXcbTest::scrollBarKeepsItsKeys()
{
    QScrollBar* bar = Form().ScrollBar1;
    bar->setFocus();
    QTRY_VERIFY(bar->hasFocus());
    // Each key moves the view as the bar has always moved it: Rechts and Bild auf one sample back,
    // Links and Bild ab one on, Pos1 and Ende to the ends.
    const std::pair<const char*, int> steps[] = {{"Right", 699}, {"Left", 700}, {"Next", 701},
                                                 {"Prior", 700}, {"End", 1552}, {"Home", 0}};
    Form().Capture.SetViewStart(700);
    for (const auto& [key, viewStart] : steps) {
        QVERIFY(RealKey(QString::fromLatin1(key)));
        QTRY_COMPARE(Form().Capture.ViewStart(), viewStart);
    }
}

void KeysXcbTest::maskFieldKeepsItsKeys()
{
    platform::MaskEdit* mask = Form().TriggerMask;
    QVERIFY(testsupport::RealClick(mask->mapToGlobal(mask->rect().center())));
    QTRY_VERIFY(mask->hasFocus());
    QVERIFY(RealKey(QStringLiteral("Home")) && RealKey(QStringLiteral("1")));
    QTRY_COMPARE(mask->displayText(), QStringLiteral("10000000"));
    QVERIFY(RealKey(QStringLiteral("Escape")));
    QTRY_COMPARE(mask->displayText(), QStringLiteral("00000000"));
    // Return checks the text and keeps the focus in the field.
    QVERIFY(RealKey(QStringLiteral("Home")) && RealKey(QStringLiteral("1")) && RealKey(QStringLiteral("Return")));
    QTRY_COMPARE(mask->displayText(), QStringLiteral("10000000"));
    QVERIFY(mask->hasFocus());
    // The window's shortcuts act from the field too.
    testsupport::EditRecording(Form(), [](capture::Recording& r) { r.TriggerPos = 1000; });
    QVERIFY(RealKey(QStringLiteral("ctrl+j")));
    QTRY_COMPARE(Form().Capture.ViewStart(), 1000 - 224);
    QVERIFY(RealKey(QStringLiteral("ctrl+d")));
    QTRY_VERIFY_WITH_TIMEOUT(Form().DecoderWindow() && Form().DecoderWindow()->isVisible(), 10000);
}

void KeysXcbTest::historyKeys()
{
    // A window started on a history of three captures, oldest first.
    window_.reset();
    QTemporaryDir data;
    testsupport::KeptHere kept(data.path());
    capture::CaptureHistory history(capture::CaptureHistory::DefaultFolder());
    QList<capture::Recording> taken;
    for (int k = 0; k < 3; ++k) {
        taken.append({capture::SampleArray{}, 100 * k, 0, 0});
        taken.back().Samples.fill(std::uint8_t(k + 1));
        QVERIFY(
            !history.Keep(taken.back(), QDateTime(QDate(2026, 12, 20), QTime(18, 0, k)), QStringLiteral("COM6"), 0));
    }
    window_ = std::make_unique<testsupport::DeviceWindow>();
    Form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&Form()));
    QTRY_COMPARE(Form().History()->Model->rowCount(), 3);

    // Alt+Links goes to older captures, Alt+Rechts to newer ones.
    QVERIFY(RealKey(QStringLiteral("alt+Left")));
    QTRY_VERIFY(Form().Capture.Whole() == taken[2]);
    QVERIFY(RealKey(QStringLiteral("alt+Left")));
    QTRY_VERIFY(Form().Capture.Whole() == taken[1]);
    QVERIFY(RealKey(QStringLiteral("alt+Right")));
    QTRY_VERIFY(Form().Capture.Whole() == taken[2]);

    QVERIFY(RealKey(QStringLiteral("ctrl+h")));
    QTRY_VERIFY_WITH_TIMEOUT(Form().HistoryWindow() && Form().HistoryWindow()->isVisible(), 10000);
    window_.reset();
}

QTEST_MAIN(KeysXcbTest)
#include "test_keys_xcb.moc"
