// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's controls: names, kinds, places, texts, fonts and first states.
#include "tests/support/Windows.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "platform/MaskEdit.h"
#include "platform/Shape.h"
#include "window/Application.h"
#include "window/PaintBox.h"

// Compares a freshly opened main window, without a working port, with a fixed table of its
// controls and with checks on colours, fonts, label ink, first states, tab order and file dialogs.
// All tests share the one window that initTestCase opens, so they only read it and must leave it
// as it was. The exception is the pair on file dialogs: these are made on first request and then
// stay, so the test that none exist yet has to run before the one that looks at them. Qt Test runs
// the slots in the order declared here.
class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void window();
    void controls_data();
    void controls();
    void readoutFields();
    void coloursAndFonts();
    void labelsAreLeftJustified();
    void firstStates();
    void onlyTheScrollBarIsATabStop();
    void fileDialogsWaitForFirstUse();
    void fileDialogs();

private:
    // Declared before form_ so that it is destroyed after it; the folder must last as long as the
    // window.
    QTemporaryDir config_;
    std::unique_ptr<TForm1> form_;
};

void LayoutTest::initTestCase()
{
    window::SetUpApplication();
    // Must come before the window opens, so that the user's own settings cannot change the first
    // states checked below.
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    form_ = testsupport::OpenDisconnectedWindow();
    QVERIFY(form_);
}

void LayoutTest::cleanupTestCase()
{
    form_.reset();
}

void LayoutTest::window()
{
    QCOMPARE(form_->objectName(), QStringLiteral("Form1"));
    QCOMPARE(form_->size(), QSize(1398, 425));
    // Equal limits leave no size to drag to, whatever the platform's frame offers.
    QCOMPARE(form_->minimumSize(), form_->maximumSize()); // not resizable
    // Only the start is fixed; what follows in the title is left open.
    QVERIFY(form_->windowTitle().startsWith(QStringLiteral("Quelvarin V1.19")));
    const Qt::WindowFlags flags = form_->windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!form_->windowIcon().isNull());
}

void LayoutTest::controls_data()
{
    // One row for each control. Places are relative to the parent named in the row, so C1Time at x
    // 8 lies 8 pixels inside Marker1, not inside the window.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text"); // read-outs as the first paint fills them
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("bold");

    // Takes the columns in the order added above and uses the control's name as the row's name
    // too, so a failure names the control.
    const auto row = [](const char* name, const char* kind, const char* parent, QRect geometry, const QString& text,
                        const QString& hint, bool bold) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind) << QString::fromLatin1(parent)
                            << geometry << text << hint << bold;
    };
    row("ButtonPanel", "QFrame", "Form1", {0, 0, 1398, 57}, {}, {}, false);
    row("SampleLable", "QLabel", "ButtonPanel", {24, 20, 59, 13}, "Abtastrate", {}, true);
    row("SampleRate", "QComboBox", "ButtonPanel", {88, 17, 65, 21}, QStringLiteral("1 µs"), {}, true);
    row("TriggerMskLabel", "QLabel", "ButtonPanel", {166, 20, 77, 13}, "Triggermaske", {}, true);
    row("TriggerMask", "platform::MaskEdit", "ButtonPanel", {248, 18, 65, 21}, "00000000",
        "offene Inputs auf 0 setzen!", true);
    // The window opens without a port (COM99 has no link), and both say why.
    const QString linkDown = QStringLiteral("„COM99“ ist kein Port (COM1..COM99 oder ein Gerät unter /dev)");
    // The "&" belongs to the text: it makes Alt+S the button's key, and text() gives it back
    // unchanged.
    row("Startsampling", "QToolButton", "ButtonPanel", {328, 16, 49, 25}, "&Start", linkDown, true);
    row("LED1", "platform::Shape", "ButtonPanel", {384, 16, 25, 23}, {}, linkDown, false);
    row("BtnStore", "QToolButton", "ButtonPanel", {432, 16, 25, 25}, {}, "Sampling speichern", false);
    row("BtnLoad", "QToolButton", "ButtonPanel", {456, 16, 25, 25}, {}, "Sampling laden", false);
    row("Marker1", "QGroupBox", "ButtonPanel", {496, 0, 193, 49}, "Marker1", {}, true);
    row("C1Time", "platform::ReadoutEdit", "Marker1", {8, 16, 85, 21}, QStringLiteral("5 µs"), {}, true);
    row("C1Byte", "platform::ReadoutEdit", "Marker1", {96, 16, 65, 21}, "00000000", {}, true);
    row("C1Chr", "platform::ReadoutEdit", "Marker1", {164, 16, 20, 21}, {}, {}, true);
    row("Marker2", "QGroupBox", "ButtonPanel", {704, 0, 193, 49}, "Marker2", {}, true);
    row("C2Time", "platform::ReadoutEdit", "Marker2", {8, 16, 85, 21}, QStringLiteral("10 µs"), {}, true);
    row("C2Byte", "platform::ReadoutEdit", "Marker2", {96, 16, 65, 21}, "00000000", {}, true);
    row("C2Chr", "platform::ReadoutEdit", "Marker2", {164, 16, 20, 21}, {}, {}, true);
    row("Status", "QGroupBox", "ButtonPanel", {912, 0, 281, 49}, "Status", {}, true);
    // The read-outs hang together: the markers at 5 µs and 10 µs are 5 µs apart, and 1 / 5 µs is
    // the 200000 Hz in the next row.
    row("DeltaTime", "platform::ReadoutEdit", "Status", {8, 16, 85, 21}, QStringLiteral("5 µs"),
        "Differenz Marker1 / Marker2", true);
    row("Freq", "platform::ReadoutEdit", "Status", {96, 16, 85, 21}, "200000 Hz", {}, true);
    row("TPos", "platform::ReadoutEdit", "Status", {184, 16, 85, 21}, "Trigger 0", "Trigger Position", true);
    row("ZoomX4", "QCheckBox", "ButtonPanel", {1240, 18, 81, 17}, "Zoom x4", {}, true);
    row("Wiederholen", "QCheckBox", "ButtonPanel", {1240, 36, 81, 17}, "Wiederholen", {}, true);
    row("Aufnahmen", "QToolButton", "ButtonPanel", {1324, 41, 68, 15}, "Aufnahmen",
        QStringLiteral("Die letzten Aufnahmen (Strg+H)"), true);
    row("BtnPort", "QToolButton", "ButtonPanel", {1196, 16, 42, 25}, QStringLiteral("Port …"),
        QStringLiteral("Anderen Port wählen (Strg+P)"), true);
    row("PaintBox1", "window::PaintBox", "Form1", {2, 64, 1344, 197}, {}, "rechts/links Klick setzt Marker", false);
    // The left edges differ by a pixel between channels and are compared exactly, so the table
    // keeps them one by one.
    static constexpr int channelLeft[8] = {1360, 1360, 1361, 1360, 1361, 1361, 1361, 1361};
    static constexpr const char* channelName[8] = {"CH0", "CH1", "CH2", "CH3", "CH4", "CH5", "CH6", "CH7"};
    // The labels stand 24 pixels apart, the same step as the traces: CH 0 at y 72, CH 7 at 72 +
    // 168 = 240.
    for (int k = 0; k < 8; ++k)
        row(channelName[k], "QLabel", "Form1", {channelLeft[k], 72 + 24 * k, 29, 13}, QStringLiteral("CH %1").arg(k),
            {}, true);
    // One pixel wider than the picture drawn in it, which is 1344 wide like that of PaintBox1.
    row("PaintBox2", "window::PaintBox", "Form1", {2, 264, 1345, 135}, {}, {}, false);
    row("Analog", "QLabel", "Form1", {1368, 288, 17, 89}, "A N A L O G", {}, true);
    row("ScrollBar1", "platform::ScrollBar", "Form1", {48, 404, 1249, 16}, {}, {}, false);
    row("SRStart", "platform::ReadoutEdit", "Form1", {0, 400, 41, 21}, "0", "SRAM Range", true);
    // The first view runs from sample 0 to 447, which is 448 samples.
    row("SREnd", "platform::ReadoutEdit", "Form1", {1304, 400, 41, 21}, "447", "SRAM Range", true);
}

void LayoutTest::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(QString, hint);
    QFETCH(bool, bold);

    // Searches by object name through all levels, so controls inside the group boxes are found as
    // well. The check for null must come before the first use.
    auto* control = form_->findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable(name));
    // The exact class with its namespace: replacing a control by a subclass with its own
    // meta-object fails here.
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), kind);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->toolTip(), hint);
    QCOMPARE(control->font().bold(), bold);
    // The size is set in pixels and the same for all; a font set in points would give -1.
    QCOMPARE(control->font().pixelSize(), 11);

    // Stays empty for kinds that carry no text, such as the panel, the LED and the drawing areas;
    // their rows expect an empty text. The check boxes are covered by QAbstractButton.
    QString shown;
    if (auto* label = qobject_cast<QLabel*>(control))
        shown = label->text();
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        shown = edit->text();
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        shown = combo->currentText();
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        shown = button->text();
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        shown = group->title();
    QCOMPARE(shown, text);
}

void LayoutTest::readoutFields()
{
    for (QLineEdit* field : {form_->C1Time, form_->C1Byte, form_->C1Chr, form_->C2Time, form_->C2Byte, form_->C2Chr,
                             form_->DeltaTime, form_->Freq, form_->TPos, form_->SRStart, form_->SREnd}) {
        QVERIFY2(field->isReadOnly(), qPrintable(field->objectName()));
        // The fields take the window's button colour as their ground, not the white of a field one
        // can type in.
        QCOMPARE(field->palette().color(QPalette::Base), form_->palette().color(QPalette::Button));
        // Only the Tab bit is ruled out; a field may still take the focus by a click.
        QVERIFY(!(field->focusPolicy() & Qt::TabFocus));
    }
}

void LayoutTest::coloursAndFonts()
{
    // QFontInfo tells the font really used, not the one asked for, so a machine without this font
    // fails here and not in puzzling widths later.
    QCOMPARE(QFontInfo(form_->font()).family(), QStringLiteral("Liberation Sans"));
    // Blue stands for marker 1 and green for marker 2, in the read-outs as in the group titles
    // below; red is the trigger's.
    for (QLineEdit* field : {form_->C1Time, form_->C1Byte, form_->C1Chr})
        QCOMPARE(field->palette().color(QPalette::Text), QColor(0x00, 0x00, 0xFF));
    for (QLineEdit* field : {form_->C2Time, form_->C2Byte, form_->C2Chr})
        QCOMPARE(field->palette().color(QPalette::Text), QColor(0x00, 0x80, 0x00));
    QCOMPARE(form_->TPos->palette().color(QPalette::Text), QColor(0xFF, 0x00, 0x00));
    QCOMPARE(form_->Marker1->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0xFF));
    QCOMPARE(form_->Marker2->palette().color(QPalette::WindowText), QColor(0x00, 0x80, 0x00));
    // Every label text fits its fixed box in the stand-in font; the file dialogs lay out their own.
    for (QLabel* label : form_->findChildren<QLabel*>()) {
        // A label that wraps is meant to be longer than its width, so the comparison of one line
        // with the box would be wrong for it.
        if (label->wordWrap() || label->window() != form_.get())
            continue;
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                 qPrintable(label->objectName()));
    }
}

void LayoutTest::labelsAreLeftJustified()
{
    // Ink starts at the left edge of every label of the window, the one-letter lines of
    // "A N A L O G" as much as the others.
    for (QLabel* label : form_->findChildren<QLabel*>()) {
        // Labels inside dialogs are also found as children of the form but are laid out by Qt.
        if (label->window() != form_.get())
            continue;
        const QImage picture = label->grab().toImage();
        const QRgb ground = label->palette().color(QPalette::Window).rgb();
        // Starts at the full width, meaning no ink found. A label that draws nothing therefore
        // fails the check below instead of passing it.
        int left = picture.width();
        // Looks in each row only left of the best column so far, so left ends as the leftmost ink
        // of the whole picture. Ink is what is more than 96 grey levels darker than the ground: on
        // a ground of 240, a pixel below 144. The pale edges of smoothed letters do not count.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < std::min(left, picture.width()); ++x)
                if (qGray(picture.pixel(x, y)) < qGray(ground) - 96)
                    left = x;
        // Two pixels are allowed, since a letter may leave a little room before its first stroke.
        QVERIFY2(left <= 2, qPrintable(QStringLiteral("%1 starts at %2").arg(label->objectName()).arg(left)));
    }
}

void LayoutTest::firstStates()
{
    // Without a port there is nothing to start; storing and loading need none and stay enabled.
    QVERIFY(!form_->Startsampling->isEnabled());
    // The buttons never take the focus, so a click on one leaves the keys with whatever had them.
    QCOMPARE(form_->Startsampling->focusPolicy(), Qt::NoFocus);
    QCOMPARE(form_->BtnStore->focusPolicy(), Qt::NoFocus);
    QCOMPARE(form_->BtnLoad->focusPolicy(), Qt::NoFocus);
    QVERIFY(form_->BtnStore->isEnabled());
    QVERIFY(form_->BtnLoad->isEnabled());
    QCOMPARE(form_->LED1->BrushColor(), QColor(0x80, 0x80, 0x00));
    QVERIFY(!form_->ZoomX4->isChecked());
    // Indices run from 0 to 14, with "Test" after the last real rate, 16 ms.
    QCOMPARE(form_->SampleRate->count(), 15);
    QCOMPARE(form_->SampleRate->itemText(14), QStringLiteral("Test"));
    QCOMPARE(form_->SampleRate->itemText(13), QStringLiteral("16 ms"));
    // All 15 entries fit into the open list, so it needs no scrolling.
    QVERIFY(form_->SampleRate->maxVisibleItems() >= 15);
    QVERIFY(!form_->SampleRate->isEditable());
    QCOMPARE(form_->ScrollBar1->minimum(), 0);
    // The last start that still fills the view: 2000 samples less the 448 shown.
    QCOMPARE(form_->ScrollBar1->maximum(), 1552);
    QCOMPARE(form_->ScrollBar1->value(), 0);
    QCOMPARE(form_->ScrollBar1->singleStep(), 1);
    // A page is one sample as well, not a view's width.
    QCOMPARE(form_->ScrollBar1->pageStep(), 1);
    QCOMPARE(form_->PaintBox1->Picture().size(), QSize(1344, 197));
    QCOMPARE(form_->PaintBox2->Picture().size(), QSize(1344, 135));
}

void LayoutTest::onlyTheScrollBarIsATabStop()
{
    // Gathers the widgets whose policy has the Tab bit, which StrongFocus and WheelFocus contain
    // too. Widgets of other windows are left out, as a file dialog has tab stops of its own.
    QList<QWidget*> tabStops;
    for (QWidget* widget : form_->findChildren<QWidget*>())
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->window() == form_.get())
            tabStops << widget;
    // Checked before front(), which must not be called on an empty list.
    QCOMPARE(tabStops.size(), 1);
    QCOMPARE(tabStops.front(), form_->ScrollBar1);
}

void LayoutTest::fileDialogsWaitForFirstUse()
{
    // Holds only as long as no earlier test has asked for a dialog.
    QVERIFY(form_->findChildren<QFileDialog*>().isEmpty());
    QFileDialog* open = form_->OpenDialog1();
    // The new dialog is found below the form, so it is the form's child and goes with it.
    QCOMPARE(form_->findChildren<QFileDialog*>(), QList<QFileDialog*>{open});
    // A second call gives the same dialog and makes no new one.
    QCOMPARE(form_->OpenDialog1(), open);
    QFileDialog* save = form_->SaveDialog1();
    QVERIFY(save != open);
    QCOMPARE(form_->SaveDialog1(), save);
    // Still two after four calls, one for each purpose.
    QCOMPARE(form_->findChildren<QFileDialog*>().size(), 2);
}

void LayoutTest::fileDialogs()
{
    QCOMPARE(form_->OpenDialog1()->windowTitle(), QStringLiteral("Sampling laden"));
    QCOMPARE(form_->SaveDialog1()->windowTitle(), QStringLiteral("Sampling speichern"));
    // Asks only that this filter is among them, so others may stand beside it.
    QVERIFY(form_->OpenDialog1()->nameFilters().contains(QStringLiteral("Sampling File (*.dat)")));
    QVERIFY(form_->SaveDialog1()->nameFilters().contains(QStringLiteral("Sampling File (*.dat)")));
    QCOMPARE(form_->SaveDialog1()->acceptMode(), QFileDialog::AcceptSave);
    // Qt asks before it overwrites a file unless this option is set, so it must stay off.
    QVERIFY(!form_->SaveDialog1()->testOption(QFileDialog::DontConfirmOverwrite));
    // AnyFile also accepts a name that does not exist, so the dialog closes on it and the answer
    // to a missing file is left to the code that loads.
    QCOMPARE(form_->OpenDialog1()->fileMode(), QFileDialog::AnyFile);
    // Without a default suffix the dialog takes the name as typed: "probe" stays "probe" and does
    // not become "probe.dat".
    QVERIFY(form_->SaveDialog1()->defaultSuffix().isEmpty());
}

QTEST_MAIN(LayoutTest)
#include "test_layout.moc"
