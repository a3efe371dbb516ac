// SPDX-License-Identifier: GPL-3.0-or-later
// The decoder window's keys as a user presses them, through the X server: Return in the filter
// adds its single match, Entf removes the chosen decoder, Strg+F, F3, Umschalt+F3 and Strg+S work
// the table, and Tab reaches every control. With QUELVARIN_SCREENSHOT set to a folder, pictures of
// a search, of numbered instances and zero-width marks, and of the overview are stored there.
#include "tests/support/PromptAnswer.h"
#include "tests/support/X11Window.h"
#include "tests/window/DecoderWindowFixture.h"

#include "capture/ViewSpan.h"
#include "decode/AnnotationModel.h"
#include "sim/Answer.h"
#include "window/AnnotationFinder.h"
#include "window/AnnotationStrip.h"
#include "window/CaptureOverview.h"
#include "window/DecoderPanel.h"
#include "window/DecoderSettings.h"
#include "window/DecoderWindow.h"
#include "window/PaintBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One stack with a single spi layer: clock on channel 3, data on 4, select on 5, and no options
// set. Next to the uart stack it gives the table rows of a second decoder.
decode::DecoderStack DemoSpi()
{
    return {{{QStringLiteral("spi"),
              {{QStringLiteral("clk"), 3}, {QStringLiteral("mosi"), 4}, {QStringLiteral("cs"), 5}},
              {}}}};
}

// Clicks the middle of the widget at its place on the screen. The X server hands the click to
// whatever lies there, so the widget has to be in view and uncovered. The focus changes only once
// the event loop has run, which is why callers wait for it with QTRY_COMPARE.
bool ClickInto(QWidget* widget)
{
    return testsupport::RealClick(widget->mapToGlobal(widget->rect().center()));
}

} // namespace

class DecoderKeysXcbTest : public testsupport::DecoderWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup() { CloseMainWindow(); }

    void returnAddsTheSingleMatchAndEntfRemoves();
    void findKeysWorkTheTable();
    void tabReachesEveryControl();
    void realClickOnTheOverviewMovesTheView();
    void screenshots();

private:
    // Both are set anew by init from the main window it opens. They are not owned here and are not
    // to be used after cleanup.
    window::DecoderPanel* panel_ = nullptr;
    window::DecoderWindow* window_ = nullptr;
};

void DecoderKeysXcbTest::initTestCase()
{
    // A skip in initTestCase skips every test of the class, so on another platform no window is
    // opened and no key is sent.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs the xcb platform: run it with quelvarin_add_xcb_test");
    PrepareProcess();
}

void DecoderKeysXcbTest::init()
{
    OpenMainWindow();
    panel_ = OpenPanel();
    QVERIFY(panel_);
    window_ = form_->DecoderWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    // Real keys go to the window that has the keyboard, not to a widget of the test's choosing.
    // Without waiting until this window is active, the first keys could land elsewhere.
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_));
}

void DecoderKeysXcbTest::returnAddsTheSingleMatchAndEntfRemoves()
{
    QVERIFY(ClickInto(panel_->Filter));
    QTRY_COMPARE(QApplication::focusWidget(), panel_->Filter);
    QVERIFY(testsupport::RealType(QStringLiteral("dcf")));
    QTRY_COMPARE(panel_->Filter->text(), QStringLiteral("dcf"));
    // The filter hides the entries that don't match and leaves them in the list, so count() alone
    // would not tell how many are shown.
    int shown = 0;
    for (int i = 0; i < panel_->Available->count(); ++i)
        shown += panel_->Available->item(i)->isHidden() ? 0 : 1;
    QCOMPARE(shown, 1);
    QVERIFY(testsupport::RealKeys({QStringLiteral("Return")}));
    QTRY_COMPARE(panel_->Layers->count(), 1);
    // The list's length shows only that something was added; the id shows that it was the match.
    QCOMPARE(panel_->Config()[0].layers[0].id, QStringLiteral("dcf77"));

    // Two matches: Return adds nothing.
    QVERIFY(testsupport::RealKeys({QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")}));
    // The field was emptied first, as this text would otherwise follow the "dcf" still in it.
    QVERIFY(testsupport::RealType(QStringLiteral("i2c")));
    QTRY_COMPARE(panel_->Filter->text(), QStringLiteral("i2c"));
    // That Return does nothing can't be waited for. Tab is sent behind it and handled after it, so
    // once the focus has left the filter, Return has had its chance and the count below means
    // something.
    QVERIFY(testsupport::RealKeys({QStringLiteral("Return"), QStringLiteral("Tab")}));
    QTRY_VERIFY(QApplication::focusWidget() != panel_->Filter);
    QCOMPARE(panel_->Layers->count(), 1);

    // Entf in a text field edits it; in the list of decoders it removes the chosen one.
    QVERIFY(ClickInto(panel_->Finder->Search));
    QTRY_COMPARE(QApplication::focusWidget(), panel_->Finder->Search);
    QVERIFY(testsupport::RealType(QStringLiteral("ab")));
    // Home puts the cursor before the "a", so Delete turns "ab" into "b". Had the key gone to the
    // decoder list instead, the text would stay and the layer counted below would be gone.
    QVERIFY(testsupport::RealKeys({QStringLiteral("Home"), QStringLiteral("Delete")}));
    QTRY_COMPARE(panel_->Finder->Search->text(), QStringLiteral("b"));
    QCOMPARE(panel_->Layers->count(), 1);
    const QRect first = panel_->Layers->visualItemRect(panel_->Layers->item(0));
    // visualItemRect gives viewport coordinates, so the viewport does the mapping. The click both
    // chooses the decoder and gives the list the focus, and Delete needs both.
    QVERIFY(testsupport::RealClick(panel_->Layers->viewport()->mapToGlobal(first.center())));
    QTRY_COMPARE(QApplication::focusWidget(), panel_->Layers);
    QVERIFY(testsupport::RealKeys({QStringLiteral("Delete")}));
    QTRY_COMPARE(panel_->Layers->count(), 0);
    QVERIFY(panel_->Config().empty());
}

void DecoderKeysXcbTest::findKeysWorkTheTable()
{
    QVERIFY(testsupport::WaitForResult(panel_, [&] { panel_->SetConfig({testsupport::DemoUart(), DemoSpi()}); }));
    // Puts the focus outside the search field, so that finding it there afterwards is the work of
    // Strg+F.
    QVERIFY(ClickInto(panel_->Layers));
    QVERIFY(testsupport::RealKeys({QStringLiteral("ctrl+f")}));
    QTRY_COMPARE(QApplication::focusWidget(), panel_->Finder->Search);
    QVERIFY(testsupport::RealType(QStringLiteral("stop bit")));
    // One stop bit every 100 samples from 190 to 1690: (1690 - 190) / 100 + 1 = 16.
    QTRY_COMPARE(panel_->Finder->Hits->text(), QStringLiteral("16 Treffer"));
    // The first stop bit lies at 190..200, the second at 290..300, the last at 1690..1700.
    QVERIFY(testsupport::RealKeys({QStringLiteral("F3"), QStringLiteral("F3")}));
    // The first F3 goes to the first hit and the second to the next, 290..300. At three pixels a
    // sample and a view from 0, the markers stand at 870 and 900.
    QTRY_COMPARE(form_->Capture.Marker1X(), 870);
    QCOMPARE(form_->Capture.Marker2X(), 900);
    QVERIFY(testsupport::RealKeys({QStringLiteral("shift+F3"), QStringLiteral("shift+F3")})); // first, then last
    // Going back from the first hit wraps round to the last. That one lies so near the capture's
    // end that the view stops at its scroll limit, and marker 1's place is counted from there.
    QTRY_COMPARE(form_->Capture.ViewStart(), capture::ScrollMaximum(false));
    QCOMPARE(form_->Capture.Marker1X(), (1690 - capture::ScrollMaximum(false)) * 3);

    // Strg+S stores what the table shows.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stops.csv"));
    QString title;
    // Has to be set up before Strg+S is sent, since the dialog it answers comes up in response to
    // that key.
    testsupport::OnNextModal([&](QWidget* dialog) {
        title = dialog->windowTitle();
        // The name Qt's own file dialog gives its line edit; a native dialog would have no such
        // child.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(path);
        // Queued, so that the dialog closes after this callback has returned and not from inside
        // it. It is called by name because the dialog is known here only as a QWidget.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    QVERIFY(testsupport::RealKeys({QStringLiteral("ctrl+s")}));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), 10000);
    QVERIFY2(title.startsWith(QStringLiteral("Tabelle speichern")), qPrintable(title));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    // The heading and the 16 hits; trimmed() has dropped the last line end, which would otherwise
    // count as an empty line. The spi rows and the other uart rows must not be among them.
    QCOMPARE(lines.size(), 17);
    for (const QByteArray& line : lines.mid(1))
        QVERIFY2(line.endsWith(",Stop bit"), line.constData());
}

void DecoderKeysXcbTest::tabReachesEveryControl()
{
    QVERIFY(testsupport::WaitForResult(panel_, [&] { panel_->SetConfig({testsupport::DemoUart(), DemoSpi()}); }));
    // Disabled and hidden controls are left out of the set gathered below, so both lists get a
    // current row first. Row 0 of the layers is the uart, whose rx and baudrate fields are looked
    // up by name.
    panel_->Available->setCurrentRow(
        panel_->Available->row(panel_->Available->findItems(QStringLiteral("uart "), Qt::MatchStartsWith).value(0)));
    panel_->Layers->setCurrentRow(0);
    // Every control the window shows that takes the focus at all, and the ones that must.
    QSet<QWidget*> focusable;
    // isVisibleTo also takes in controls that are merely scrolled out of sight. A widget with a
    // focus proxy is left out, because the proxy gets the focus in its place and it would never be
    // reported as reached.
    for (QWidget* widget : window_->findChildren<QWidget*>())
        if (widget->isVisibleTo(window_) && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) &&
            !widget->focusProxy())
            focusable << widget;
    const QList<QWidget*> named{panel_->Filter,
                                panel_->Available,
                                panel_->AddButton,
                                panel_->RemoveButton,
                                panel_->Layers,
                                panel_->Settings->findChild<QWidget*>(QStringLiteral("channel-rx")),
                                panel_->Settings->findChild<QWidget*>(QStringLiteral("option-baudrate")),
                                panel_->Finder->Search,
                                panel_->Finder->RegularExpression,
                                panel_->Finder->DecoderChoice,
                                panel_->Finder->BetweenMarkers,
                                panel_->Finder->Table,
                                panel_->Finder->CsvButton,
                                panel_->Overview,
                                window_->findChild<QWidget*>(QStringLiteral("CopyButton"))};
    // Guards the set itself: a control that was wrongly disabled or refused Tab would be missing
    // from it, and the round below would pass without it.
    for (QWidget* widget : named) {
        QVERIFY(widget);
        QVERIFY2(focusable.contains(widget), qPrintable(widget->objectName()));
    }
    QSet<QWidget*> reached;
    // The connection lives as long as this object. Declared after the set the lambda writes to, it
    // is destroyed first, so no later focus change reaches a set that is gone.
    const QObject listening;
    connect(qApp, &QApplication::focusChanged, &listening, [&](QWidget*, QWidget* now) { reached << now; });
    QVERIFY(ClickInto(panel_->Filter));
    QTRY_COMPARE(QApplication::focusWidget(), panel_->Filter);
    // Entered by hand, since a filter that already had the focus before the click sends no
    // focusChanged.
    reached << panel_->Filter;
    // One Tab for each control and two to spare. A control that keeps Tab for itself ends the
    // round there, and those behind it are named as missed.
    const QStringList tabs(int(focusable.size()) + 2, QStringLiteral("Tab"));
    QVERIFY(testsupport::RealKeys(tabs));
    // The result is kept instead of checked at once, so that a failure can list the controls that
    // were not reached.
    const bool all = QTest::qWaitFor([&] { return reached.contains(focusable); }, 10000);
    QStringList missed;
    for (QWidget* widget : focusable)
        if (!reached.contains(widget))
            missed << QStringLiteral("%1 %2").arg(widget->metaObject()->className(), widget->objectName());
    QVERIFY2(all && missed.isEmpty(), qPrintable(missed.join(u',')));
}

void DecoderKeysXcbTest::realClickOnTheOverviewMovesTheView()
{
    window::CaptureOverview* overview = panel_->Overview;
    // The overview may be scrolled out of sight, and a real click on its position would then hit
    // something else.
    window_->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly)->ensureWidgetVisible(overview);
    // Three quarters along: sample 1500 in the view's middle.
    QVERIFY(testsupport::RealClick(overview->mapToGlobal(QPoint(overview->width() * 3 / 4, 10))));
    QTRY_COMPARE(form_->Capture.ViewStart(), 1500 - capture::SamplesPerView(false) / 2);
    // The main window's scroll bar has to follow as well, although the click was in the other
    // window.
    QCOMPARE(form_->ScrollBar1->value(), form_->Capture.ViewStart());
}

void DecoderKeysXcbTest::screenshots()
{
    const QString folder = qEnvironmentVariable("QUELVARIN_SCREENSHOT");
    if (folder.isEmpty())
        QSKIP("QUELVARIN_SCREENSHOT names no folder");
    // Both windows are painted at once and pending events handled before import, run to its end,
    // takes the whole screen. Otherwise the picture could show an earlier state.
    const auto shoot = [&](const QString& name) {
        window_->repaint();
        form_->repaint();
        QCoreApplication::processEvents();
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-window"), QStringLiteral("root"), QDir(folder).filePath(name)});
    };
    QVERIFY(testsupport::WaitForResult(panel_, [&] { panel_->SetConfig({testsupport::DemoUart(), DemoSpi()}); }));
    // The overview after a click on its last quarter: before any picture is taken, which takes
    // the pointer for a while.
    window_->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly)->ensureWidgetVisible(panel_->Overview);
    QVERIFY(testsupport::RealClick(panel_->Overview->mapToGlobal(QPoint(panel_->Overview->width() * 3 / 4, 10))));
    // Enough to know the click has arrived before the picture is taken;
    // realClickOnTheOverviewMovesTheView checks the exact start.
    QTRY_VERIFY(form_->Capture.ViewStart() > 1000);
    shoot(QStringLiteral("findtable-overview.png"));

    // A search in the table, the view on the hit.
    form_->Capture.SetViewStart(0);
    QVERIFY(testsupport::RealKeys({QStringLiteral("ctrl+f")}));
    QTRY_COMPARE(QApplication::focusWidget(), panel_->Finder->Search);
    QVERIFY(testsupport::RealType(QStringLiteral("^[a-z]$")));
    panel_->Finder->RegularExpression->setChecked(true);
    // The count is right only once the pattern is read as a regular expression: annotations whose
    // whole text is one letter. Waiting for it keeps F3 from stepping through the hits of a plain
    // text search.
    QTRY_COMPARE(panel_->Finder->Hits->text(), QStringLiteral("12 Treffer"));
    QVERIFY(testsupport::RealKeys({QStringLiteral("F3"), QStringLiteral("F3"), QStringLiteral("F3")}));
    QTRY_COMPARE(form_->Capture.Marker1X(), 310 * 3); // the third letter, t
    shoot(QStringLiteral("findtable-search.png"));

    // Two uart decoders and an i2c one over the I2C pattern: numbered, with Start and Stop marks.
    NewCapture(sim::TriggeredCapture(sim::SourceFor(sim::Pattern::I2c, 0), sim::TriggerSearchSamples, 0).Samples);
    // The same decoder on another channel, here the one that carries sda: two instances of one
    // kind are what makes the strip number them.
    decode::DecoderStack second = testsupport::DemoUart();
    second.layers[0].channels[QStringLiteral("rx")] = 1;
    QVERIFY(testsupport::WaitForResult(panel_, [&] {
        panel_->SetConfig({{{{QStringLiteral("i2c"), {{QStringLiteral("scl"), 0}, {QStringLiteral("sda"), 1}}, {}}}},
                           testsupport::DemoUart(),
                           second});
    }));
    // The letter pattern from the search before would still narrow the table.
    panel_->Finder->Search->clear();
    // The view on the first Stop, with the Start before it.
    const auto& all = panel_->Result().annotations;
    // The Stop is a mark without width, so it starts and ends on the same sample, and "P" is the
    // last of its texts.
    const auto stop = std::find_if(all.begin(), all.end(), [](const decode::Annotation& a) {
        return a.decoder == u"i2c" && a.start == a.end && a.texts.back() == u"P";
    });
    QVERIFY(stop != all.end());
    // Puts the Stop 400 samples into the view, at pixel 1200 with three pixels a sample, which
    // leaves most of the width for what comes before it.
    form_->Capture.SetViewStart(int(stop->start) - 400);
    shoot(QStringLiteral("findtable-strip.png"));
    form_->Capture.SetViewStart(0); // the first Start
    shoot(QStringLiteral("findtable-strip-start.png"));
}

// Creates the QApplication before any test runs, so initTestCase can already ask for the
// platform's name.
QTEST_MAIN(DecoderKeysXcbTest)
#include "test_decoderkeys_xcb.moc"
