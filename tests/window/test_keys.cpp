// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's keys: the list F1 shows holds every shortcut of both windows, Strg+J brings
// the trigger into view and Strg+Rechts / Strg+Links step the view through a channel's edges.
#include "tests/support/Windows.h"
#include "window/Unit1.h"

#include "capture/ViewSpan.h"
#include "sim/Answer.h"
#include "window/Application.h"
#include "window/DecoderWindow.h"
#include "window/KeyList.h"
#include "window/PaintBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QScrollBar>
#include <QSet>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <vector>

namespace {

// Every shortcut a window holds, its buttons' included, as "key text" strings.
QSet<QString> ShortcutsOf(const QWidget* window)
{
    // A set, so a key held twice counts once. findChildren also goes down into child windows,
    // hence the comparison of window() in both loops: the decoder window's keys must not count as
    // the main window's.
    QSet<QString> keys;
    for (const QShortcut* shortcut : window->findChildren<QShortcut*>())
        if (const auto* owner = qobject_cast<const QWidget*>(shortcut->parent()); owner && owner->window() == window)
            for (const QKeySequence& key : shortcut->keys())
                keys << key.toString(QKeySequence::PortableText);
    // A mnemonic in a button's text is its shortcut too: "&Start" gives Alt+S without any
    // QShortcut.
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->window() == window && !button->shortcut().isEmpty())
            keys << button->shortcut().toString(QKeySequence::PortableText);
    return keys;
}

// The other side of the comparison, in the same PortableText form, so that the language of the key
// names plays no part. One line of the list may name several keys.
QSet<QString> ListedFor(window::KeyPlace place)
{
    QSet<QString> keys;
    for (const window::KeyLine& line : window::KeyLines())
        if (line.place == place)
            for (const QKeySequence& key : line.keys)
                keys << key.toString(QKeySequence::PortableText);
    return keys;
}

// Samples where the channel's level changes, found afresh.
std::vector<int> EdgesOf(const capture::SampleArray& samples, int channel)
{
    // XOR leaves a 1 in each bit that differs from the sample before. From 0x00 at sample 4 to
    // 0x02 at sample 5, channel 1 has an edge at 5. Sample 0 has no predecessor and is never an
    // edge. The result is ascending, which upper_bound below relies on.
    std::vector<int> edges;
    for (int i = 1; i < capture::SampleCount; ++i)
        if (((samples[i] ^ samples[i - 1]) >> channel) & 1)
            edges.push_back(i);
    return edges;
}

// Rows of the digital area on the traces of CH 1 and CH 2, and one between two traces.
constexpr int Ch1Row = 42;
// A trace's row is 24 * channel + 18: 42 for CH 1 and 66 for CH 2, with 54 halfway between.
constexpr int Ch2Row = 66;
constexpr int RowBetweenTraces = 54;

} // namespace

// Each test starts on a new window showing the demo capture. Most then put the view somewhere,
// press a key and compare the view's start or middle with edges worked out by EdgesOf.
class KeysTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void listHoldsEveryShortcut();
    void listShownByF1();
    void triggerIntoView_data();
    void triggerIntoView();
    void edgesOfTheMarkedChannel();
    void edgeStepsGoOnWhereTheViewCannotFollow();
    void noFurtherEdgeLeavesTheView();
    void edgeKeysOverTheFocusedScrollBar();

private:
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(form_.get(), key, modifiers);
    }
    // An edge step puts the edge here: 224 samples after the view's start, or 56 with zoom.
    int ViewMiddle() const { return form_->Capture.ViewStart() + capture::SamplesPerView(form_->Capture.Zoom()) / 2; }

    // Shared by all tests and declared before form_, so the folder is still there when the last
    // window goes.
    QTemporaryDir config_;
    std::unique_ptr<TForm1> form_;
    capture::SampleArray demo_ = sim::MakeAnswer(0, 0x80).Samples;
};

void KeysTest::initTestCase()
{
    window::SetUpApplication();
    // Set before the first window opens, so that no test reads or writes the user's own settings.
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
}

void KeysTest::init()
{
    form_ = testsupport::OpenDisconnectedWindow();
    QVERIFY(form_);
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    // Trigger 256, rate index 0, no bytes missing. The samples are copied, so a test cannot spoil
    // demo_ for the next one.
    testsupport::EditRecording(*form_, [this](capture::Recording& r) { r = {demo_, 256, 0, 0}; });
}

void KeysTest::cleanup()
{
    form_.reset();
}

void KeysTest::listHoldsEveryShortcut()
{
    // The sets must be equal: a shortcut missing from the list fails as much as a listed key that
    // no longer exists.
    QCOMPARE(ShortcutsOf(form_.get()), ListedFor(window::KeyPlace::MainWindow));
    form_->DekoderClick();
    QVERIFY(form_->DecoderWindow());
    QCOMPARE(ShortcutsOf(form_->DecoderWindow()), ListedFor(window::KeyPlace::DecoderWindow));
}

void KeysTest::listShownByF1()
{
    Key(Qt::Key_F1, Qt::NoModifier);
    auto* box = form_->findChild<QMessageBox*>(QStringLiteral("KeyList"));
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(box->windowTitle(), QStringLiteral("Tastenkürzel"));
    QVERIFY(!box->isModal());
    // The box shows HTML, so the texts must be escaped before they are looked for.
    for (const window::KeyLine& line : window::KeyLines()) {
        QVERIFY2(box->text().contains(line.keysText.toHtmlEscaped()), qPrintable(line.keysText));
        QVERIFY2(box->text().contains(line.what.toHtmlEscaped()), qPrintable(line.what));
    }
    // Written out here and not taken from KeyLines(), so a wrong key name in the list itself is
    // caught too.
    for (const char* key : {"Strg+P", "Strg+R", "Strg+S", "Strg+O", "Strg+D", "Strg+J", "F1"})
        QVERIFY2(box->text().contains(QLatin1String(key)), key);
}

void KeysTest::triggerIntoView_data()
{
    QTest::addColumn<int>("trigger");
    QTest::addColumn<bool>("zoom");
    QTest::addColumn<int>("viewStart");
    // The view starts half its width before the trigger, held between 0 and 1552, or 1888 with
    // zoom. Trigger 1990 would give 1766 and, zoomed, 1934; both are cut to the upper end. Trigger
    // 100 would give -124 and is cut to 0.
    QTest::newRow("middle") << 1000 << false << 1000 - 224;
    QTest::newRow("middle, zoomed") << 1000 << true << 1000 - 56;
    QTest::newRow("near the start") << 100 << false << 0;
    QTest::newRow("near the end") << 1990 << false << 1552;
    QTest::newRow("near the end, zoomed") << 1990 << true << 1888;
    // Outside samples 0 to 1999 there is nothing to show, so the view keeps the 700 it was given.
    QTest::newRow("before the capture") << -5 << false << 700;
    QTest::newRow("after the capture") << 2000 << true << 700;
}

void KeysTest::triggerIntoView()
{
    QFETCH(int, trigger);
    QFETCH(bool, zoom);
    QFETCH(int, viewStart);
    testsupport::EditRecording(*form_, [trigger](capture::Recording& r) { r.TriggerPos = trigger; });
    form_->ZoomX4->setChecked(zoom);
    // setChecked does not emit clicked, so the handler is called by hand to carry the zoom over.
    form_->ZoomX4Click();
    // 700 is not the result of any row with a trigger inside the capture, so a key that does
    // nothing fails there.
    form_->Capture.SetViewStart(700);
    Key(Qt::Key_J);
    QCOMPARE(form_->Capture.ViewStart(), viewStart);
}

void KeysTest::edgesOfTheMarkedChannel()
{
    // A marker set on CH 2's trace, then one between the traces: CH 2 stays the channel.
    QTest::mouseClick(form_->PaintBox1, Qt::RightButton, {}, {30, Ch2Row});
    QTest::mouseClick(form_->PaintBox1, Qt::LeftButton, {}, {60, RowBetweenTraces});
    const std::vector<int> edges = EdgesOf(demo_, 2);
    form_->Capture.SetViewStart(500);
    // The first edge strictly after the middle, 724 here; an edge exactly in the middle is already
    // reached.
    auto next = std::upper_bound(edges.begin(), edges.end(), ViewMiddle());
    for (int step = 0; step < 6; ++step, ++next) {
        Key(Qt::Key_Right);
        QCOMPARE(ViewMiddle(), *next);
    }
    // The loop left next one past the edge last reached. Stepping back puts it on that edge, so
    // the first Strg+Links expects the one before.
    --next;
    for (int step = 0; step < 4; ++step) {
        Key(Qt::Key_Left);
        QCOMPARE(ViewMiddle(), *--next);
    }
    // A marker on CH 1 switches to the clock's edges, five samples apart.
    QTest::mouseClick(form_->PaintBox1, Qt::LeftButton, {}, {90, Ch1Row});
    const int from = ViewMiddle();
    Key(Qt::Key_Right);
    const std::vector<int> clockEdges = EdgesOf(demo_, 1);
    QCOMPARE(ViewMiddle(), *std::upper_bound(clockEdges.begin(), clockEdges.end(), from));
    QVERIFY(ViewMiddle() - from <= 5);
}

void KeysTest::edgeStepsGoOnWhereTheViewCannotFollow()
{
    // The clock (CH 1) changes on samples 1, 6, 11, …: near the start the view stays at 0 while the
    // steps go on from the edge last reached.
    QTest::mouseClick(form_->PaintBox1, Qt::RightButton, {}, {30, Ch1Row});
    form_->Capture.SetViewStart(0);
    // The middle is 224. Centring 221 would need a start of -3, so the view stays at 0 and only
    // the remembered edge moves.
    for (int step = 0; step < 3; ++step)
        Key(Qt::Key_Left); // 221, 216, 211
    QCOMPARE(form_->Capture.ViewStart(), 0);
    for (int step = 0; step < 3; ++step)
        Key(Qt::Key_Right); // 216, 221, 226
    // Counted from 211, the third step is 226, with the view at 2. Counted from the middle each
    // time, three steps would already be at 236.
    QCOMPARE(ViewMiddle(), 226);
    // Moved by other means, the next step starts from the view's middle again.
    form_->Capture.SetViewStart(1000);
    Key(Qt::Key_Right);
    QCOMPARE(ViewMiddle(), 1226);
}

void KeysTest::noFurtherEdgeLeavesTheView()
{
    // CH 7 of the demo changes every 500 samples.
    const std::vector<int> edges = EdgesOf(demo_, 7);
    // Both outer edges must lie where the view can centre on them, or the clamping would hide what
    // is tested here.
    QVERIFY(edges.front() > 224 && edges.back() < 1999 - 224);
    QTest::mouseClick(form_->PaintBox1, Qt::RightButton, {}, {30, 7 * 24 + 18});
    // Puts the middle 10 samples after the last edge: nothing is left to the right, one edge to
    // the left. The second half mirrors this at the first edge.
    form_->Capture.SetViewStart(edges.back() - 224 + 10);
    Key(Qt::Key_Right);
    QCOMPARE(ViewMiddle(), edges.back() + 10);
    Key(Qt::Key_Left);
    QCOMPARE(ViewMiddle(), edges.back());
    form_->Capture.SetViewStart(edges.front() - 224 - 10);
    Key(Qt::Key_Left);
    QCOMPARE(ViewMiddle(), edges.front() - 10);
    Key(Qt::Key_Right);
    QCOMPARE(ViewMiddle(), edges.front());
}

void KeysTest::edgeKeysOverTheFocusedScrollBar()
{
    // With the focus in the scroll bar, Strg+Rechts is the window's, Rechts the bar's.
    QTest::mouseClick(form_->PaintBox1, Qt::RightButton, {}, {30, Ch1Row});
    form_->ScrollBar1->setFocus();
    QTRY_VERIFY(form_->ScrollBar1->hasFocus());
    form_->Capture.SetViewStart(500);
    // Sent to the bar and not to the form: the window's shortcut has to win although the bar has
    // keys of its own.
    QTest::keyClick(form_->ScrollBar1, Qt::Key_Right, Qt::ControlModifier);
    const std::vector<int> edges = EdgesOf(demo_, 1);
    QCOMPARE(ViewMiddle(), *std::upper_bound(edges.begin(), edges.end(), 724));
    const int start = form_->Capture.ViewStart();
    QTest::keyClick(form_->ScrollBar1, Qt::Key_Right);
    // Only the size of the bar's step matters here, so the direction is left open.
    QCOMPARE(std::abs(form_->Capture.ViewStart() - start), 1);
}

QTEST_MAIN(KeysTest)
#include "test_keys.moc"
