// SPDX-License-Identifier: GPL-3.0-or-later
// Typing the trigger mask on the real window: the field's own check, Esc, Enter, and the binary check.
#include "tests/window/MaskFieldWindow.h"

#include "platform/MaskEdit.h"
#include "tests/support/Wait.h"
#include "window/Application.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using testwindow::ShownBox;

namespace {

// Shown after the field was left with all places filled but a digit other than 0 or 1; the earlier
// text then comes back.
const QString NotBinary = QStringLiteral("kein Binärwert!");
// Shown when a place is empty, on leaving or on Enter; the focus and the typed text stay in the
// field.
const QString InvalidInput =
    QStringLiteral("Ungültiger Eingabewert. Benutzen Sie die ESC-Taste, um die Änderungen rückgängig zu machen.");

} // namespace

// Leaving a changed field meets two checks in turn. An empty place stops it before the exit is
// counted; only a complete text gets as far as the binary check, which falls back to
// SavedTriggerMask. The tests tell the two apart by box text, icon and the Entered and Exited
// counts.
class TriggerMaskTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void wrongDigitPutsBackTheEarlierText_data();
    void wrongDigitPutsBackTheEarlierText();
    void manyWrongDigitsOneMessage();
    void eightOnesStay();
    void emptyPositionKeepsTheFocus_data();
    void emptyPositionKeepsTheFocus();
    void enterChecksWithoutLeaving();
    void escapePutsBackTheEntryText();
    void leavingUnchangedChecksNothingOfItsOwn();
    void switchingWindowsIsNotLeaving();
    void enterSavesTheDisplayedText();
    void isBinaryText_data();
    void isBinaryText();

private:
    // The index counts the boxes since init(), from 0. A failed check inside returns from this
    // helper only, and the calling test goes on.
    void ExpectBox(int index, const QString& text, QMessageBox::Icon icon);

    QTemporaryDir config_;
    std::unique_ptr<testwindow::MaskFieldWindow> window_;
    // Points into window_ and owns nothing; valid between init() and cleanup().
    TForm1* form_ = nullptr;
};

void TriggerMaskTest::initTestCase()
{
    window::SetUpApplication();
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
}

void TriggerMaskTest::init()
{
    // A new window for each test, so the box list and the entry and exit counts start from
    // nothing.
    window_ = std::make_unique<testwindow::MaskFieldWindow>(QStringLiteral("COM99:19200,N,8,1"));
    form_ = &window_->Form();
    // Focus changes reach a field only in the active window, and these tests depend on them.
    QVERIFY(QTest::qWaitForWindowActive(form_));
}

void TriggerMaskTest::cleanup()
{
    // Cleared first, so that it does not outlive the window it points into.
    form_ = nullptr;
    window_.reset();
}

void TriggerMaskTest::ExpectBox(int index, const QString& text, QMessageBox::Icon icon)
{
    // Waits for the box to be recorded, since it may come only after the key or focus change has
    // returned. Index 0 needs one box, index 1 needs two.
    QVERIFY(testsupport::WaitFor([&] { return window_->Boxes().size() > index; }));
    const ShownBox& box = window_->Boxes().at(index);
    QCOMPARE(box.title, QStringLiteral("Quelvarin"));
    QCOMPARE(box.text, text);
    QCOMPARE(box.icon, icon);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

// The digit overwrites the place at the cursor: "2" at position 3 turns 10100101 into 10120101.
void TriggerMaskTest::wrongDigitPutsBackTheEarlierText_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("digit");
    QTest::addColumn<QString>("typed");

    QTest::newRow("2 first") << 0 << "2"
                             << "20100101";
    QTest::newRow("2 in the middle") << 3 << "2"
                                     << "10120101";
    QTest::newRow("9 last") << 7 << "9"
                            << "10100109";
}

void TriggerMaskTest::wrongDigitPutsBackTheEarlierText()
{
    QFETCH(int, position);
    QFETCH(QString, digit);
    QFETCH(QString, typed);

    // Set before the entry, because entering the field is what saves the text to return to.
    form_->TriggerMask->setText(QStringLiteral("10100101"));
    window_->EnterField(position);
    QCOMPARE(form_->SavedTriggerMask, QStringLiteral("10100101"));
    window_->Type(digit);
    // Typing accepts any digit; the binary check waits until the field is left.
    QCOMPARE(form_->TriggerMask->displayText(), typed);
    window_->LeaveField();

    ExpectBox(0, NotBinary, QMessageBox::NoIcon);
    QCOMPARE(window_->Boxes().size(), 1);
    QCOMPARE(form_->TriggerMask->displayText(), QStringLiteral("10100101"));
    QCOMPARE(window_->Exited().count(), 1);
    QVERIFY(testsupport::WaitFor([&] { return form_->SRStart->hasFocus(); })); // the field was left for good
}

void TriggerMaskTest::manyWrongDigitsOneMessage()
{
    window_->EnterField();
    // Eight digits fill all eight places, and none of them is 0 or 1: one check of the whole text,
    // not one per digit.
    window_->Type(QStringLiteral("23456789"));
    window_->LeaveField();
    ExpectBox(0, NotBinary, QMessageBox::NoIcon);
    // Gives a second box time to appear before the count is taken.
    testsupport::SettleEvents();
    QCOMPARE(window_->Boxes().size(), 1);
    QCOMPARE(form_->TriggerMask->displayText(), QStringLiteral("00000000"));
}

void TriggerMaskTest::eightOnesStay()
{
    window_->EnterField();
    window_->Type(QStringLiteral("11111111"));
    window_->LeaveField();
    QCOMPARE(form_->TriggerMask->displayText(), QStringLiteral("11111111"));
    QCOMPARE(window_->Exited().count(), 1);

    // The next entry saves the new text, so a wrong digit now goes back to the ones.
    window_->EnterField(4);
    QCOMPARE(form_->SavedTriggerMask, QStringLiteral("11111111"));
    window_->Type(QStringLiteral("5"));
    window_->LeaveField();
    ExpectBox(0, NotBinary, QMessageBox::NoIcon);
    QCOMPARE(form_->TriggerMask->displayText(), QStringLiteral("11111111"));
    // Still one box in all, so the eight ones raised none on the first exit.
    QCOMPARE(window_->Boxes().size(), 1);
}

// Position 8 lies behind the last digit, so Backspace there empties place 7. In the third row the
// 7 goes to place 1 and moves the cursor to 2, where Delete leaves the gap.
void TriggerMaskTest::emptyPositionKeepsTheFocus_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("shown");

    QTest::newRow("first deleted") << 0 << "" << Qt::Key_Delete << "_0100101";
    QTest::newRow("last rubbed out") << 8 << "" << Qt::Key_Backspace << "1010010_";
    QTest::newRow("gap beside a wrong digit") << 1 << "7" << Qt::Key_Delete << "17_00101";
}

void TriggerMaskTest::emptyPositionKeepsTheFocus()
{
    QFETCH(int, position);
    QFETCH(QString, digits);
    QFETCH(Qt::Key, key);
    QFETCH(QString, shown);

    form_->TriggerMask->setText(QStringLiteral("10100101"));
    window_->EnterField(position);
    window_->Type(digits);
    window_->Key(key);
    QCOMPARE(form_->TriggerMask->displayText(), shown);
    window_->LeaveField();

    ExpectBox(0, InvalidInput, QMessageBox::Critical);
    QVERIFY(testsupport::WaitFor([&] { return form_->TriggerMask->hasFocus(); }));
    testsupport::SettleEvents();
    QCOMPARE(window_->Boxes().size(), 1); // no "kein Binärwert!"
    QCOMPARE(window_->Exited().count(), 0);
    QCOMPARE(window_->Entered().count(), 1); // taking the focus back is no new entry
    QCOMPARE(form_->SavedTriggerMask, QStringLiteral("10100101"));
    QCOMPARE(form_->TriggerMask->displayText(), shown);
    // The cursor is put on the gap: place 2 for "17_00101".
    QCOMPARE(form_->TriggerMask->cursorPosition(), int(shown.indexOf(u'_')));

    // Still changed and still incomplete: leaving again fails again.
    window_->LeaveField();
    ExpectBox(1, InvalidInput, QMessageBox::Critical);
    QVERIFY(testsupport::WaitFor([&] { return form_->TriggerMask->hasFocus(); }));
    QCOMPARE(window_->Entered().count(), 1);

    // Goes back to the text at entry, so in the third row the wrong 7 disappears along with the
    // gap, and the field can be left.
    window_->Key(Qt::Key_Escape);
    QCOMPARE(form_->TriggerMask->displayText(), QStringLiteral("10100101"));
    window_->LeaveField();
    testsupport::SettleEvents();
    // The two boxes from before and no third: the restored text passes both checks.
    QCOMPARE(window_->Boxes().size(), 2);
    QCOMPARE(window_->Exited().count(), 1);
    QVERIFY(form_->SRStart->hasFocus());
}

void TriggerMaskTest::enterChecksWithoutLeaving()
{
    // Empties place 5 of the eight zeros, giving "00000_00".
    window_->EnterField(5);
    window_->Key(Qt::Key_Delete);
    window_->Key(Qt::Key_Return);
    ExpectBox(0, InvalidInput, QMessageBox::Critical);
    QVERIFY(testsupport::WaitFor([&] { return form_->TriggerMask->hasFocus(); }));
    QCOMPARE(window_->Exited().count(), 0);
    QCOMPARE(form_->TriggerMask->cursorPosition(), 5);

    // The cursor waits at the gap: one digit fills it, and Enter then has nothing to say.
    window_->Type(QStringLiteral("1"));
    QCOMPARE(form_->TriggerMask->displayText(), QStringLiteral("00000100"));
    // The keypad's Enter, where the first attempt used Return: both run the check and neither
    // leaves the field.
    window_->Key(Qt::Key_Enter);
    testsupport::SettleEvents();
    QCOMPARE(window_->Boxes().size(), 1);
    QVERIFY(form_->TriggerMask->hasFocus());
    QCOMPARE(window_->Exited().count(), 0);
    QCOMPARE(window_->Entered().count(), 1);

    window_->LeaveField();
    QCOMPARE(window_->Exited().count(), 1);
    QCOMPARE(form_->TriggerMask->displayText(), QStringLiteral("00000100"));
    QCOMPARE(window_->Boxes().size(), 1);
}

void TriggerMaskTest::escapePutsBackTheEntryText()
{
    form_->TriggerMask->setText(QStringLiteral("01100110"));
    window_->EnterField(1);
    // The 2 lands on place 1 and the cursor moves on, so Delete empties place 2. Escape has to
    // undo both changes at once.
    window_->Type(QStringLiteral("2"));
    window_->Key(Qt::Key_Delete);
    QCOMPARE(form_->TriggerMask->displayText(), QStringLiteral("02_00110"));
    window_->Key(Qt::Key_Escape);
    QCOMPARE(form_->TriggerMask->displayText(), QStringLiteral("01100110"));
    QVERIFY(form_->TriggerMask->hasFocus());
    window_->LeaveField();
    testsupport::SettleEvents();
    QVERIFY(window_->Boxes().isEmpty());
    QCOMPARE(form_->TriggerMask->displayText(), QStringLiteral("01100110"));
}

void TriggerMaskTest::leavingUnchangedChecksNothingOfItsOwn()
{
    window_->EnterField(3);
    // Moves the cursor without changing the text.
    window_->Key(Qt::Key_Right);
    window_->LeaveField();
    testsupport::SettleEvents();
    QVERIFY(window_->Boxes().isEmpty());
    QCOMPARE(window_->Entered().count(), 1);
    QCOMPARE(window_->Exited().count(), 1);
}

void TriggerMaskTest::switchingWindowsIsNotLeaving()
{
    // Leaves "002_0000", with a gap and a wrong digit: if switching windows counted as leaving, a
    // box would show it.
    window_->EnterField(2);
    window_->Type(QStringLiteral("2"));
    window_->Key(Qt::Key_Delete);

    // Has no parent, so it is a window of its own that can take the activation from the form.
    QWidget other;
    other.setGeometry(10, 10, 200, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_));
    QVERIFY(testsupport::WaitFor([&] { return form_->TriggerMask->hasFocus(); }));

    testsupport::SettleEvents();
    QVERIFY(window_->Boxes().isEmpty());
    QCOMPARE(window_->Entered().count(), 1);
    QCOMPARE(window_->Exited().count(), 0);
    QCOMPARE(form_->TriggerMask->displayText(), QStringLiteral("002_0000"));
    window_->Key(Qt::Key_Escape);
    QCOMPARE(form_->TriggerMask->displayText(), QStringLiteral("00000000"));
}

void TriggerMaskTest::enterSavesTheDisplayedText()
{
    // A text set by the program with places left empty: the digits keep their places.
    form_->TriggerMask->setText(QStringLiteral("1"));
    window_->EnterField();
    // The saved text has eight places, with "_" for each of the seven empty ones.
    QCOMPARE(form_->SavedTriggerMask, QStringLiteral("1_______"));
}

void TriggerMaskTest::isBinaryText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("binary");

    // Which texts are binary is tested on the plain check; here only that a failed one shows the box.
    QTest::newRow("binary") << "10011010" << true;
    QTest::newRow("an empty place") << "0000000_" << false;
    // The first eight are 01010101; the "2x" behind them is not looked at.
    QTest::newRow("only the first eight count") << "010101012x" << true;
}

void TriggerMaskTest::isBinaryText()
{
    QFETCH(QString, text);
    QFETCH(bool, binary);

    // Calls the check directly, without entering the field, so a box counted below comes from the
    // check itself.
    QCOMPARE(form_->IsBinaryText(text), binary);
    testsupport::SettleEvents();
    QCOMPARE(window_->Boxes().size(), binary ? 0 : 1);
    if (!binary)
        ExpectBox(0, NotBinary, QMessageBox::NoIcon);
}

QTEST_MAIN(TriggerMaskTest)
#include "test_triggermask.moc"
