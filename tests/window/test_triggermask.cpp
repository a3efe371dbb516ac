// Typing the trigger mask on the real window: the field's own check, Esc, Enter, and the binary check.
#include "tests/support/PromptAnswer.h"
#include "window/Unit1.h"

#include "capture/SamplingFile.h"
#include "link/MaskTextToByte.h"
#include "link/PortDevice.h"
#include "link/RS232.h"
#include "platform/MaskEdit.h"
#include "sim/Device.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

const QString NotBinary = QStringLiteral("kein Binärwert!");
const QString InvalidInput =
    QStringLiteral("Ungültiger Eingabewert. Benutzen Sie die ESC-Taste, um die Änderungen rückgängig zu machen.");

struct ShownBox {
    QString title;
    QString text;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
};

// Notes every message box that comes up and presses its OK button.
class BoxRecorder : public QObject {
public:
    BoxRecorder()
    {
        connect(&poll_, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            boxes.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
        });
        poll_.start(5);
    }

    QList<ShownBox> boxes;

private:
    QTimer poll_;
};

} // namespace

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
    void acquisitionSendsTheMaskKept_data();
    void acquisitionSendsTheMaskKept();
    void startTakesNoFocusAndChecksNothing();
    void loadingLeavesTheMaskAlone();

private:
    void OpenWindow(const QString& portText);
    // A window connected to the device through the link folder's COM6.
    void OpenWindowOn(const sim::Device& device);
    // Presses Start and waits for the request; the mask byte the device received.
    int AcquireMask(sim::Device& device);
    // Before the device goes, so the line is never seen lost.
    void CloseWindowAndPort();
    void EnterField(int position = 0);
    void LeaveField();
    void Type(const QString& keys) { QTest::keyClicks(form_->TriggerMask, keys); }
    void Key(Qt::Key key) { QTest::keyClick(form_->TriggerMask, key); }
    void ExpectBox(int index, const QString& text, QMessageBox::Icon icon);

    QTemporaryDir config_;
    std::unique_ptr<TForm1> form_;
    std::unique_ptr<BoxRecorder> recorder_;
    std::unique_ptr<QSignalSpy> entered_;
    std::unique_ptr<QSignalSpy> exited_;
};

void TriggerMaskTest::initTestCase()
{
    QApplication::setApplicationDisplayName(QStringLiteral("Quelvarin"));
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
}

void TriggerMaskTest::init()
{
    OpenWindow(QStringLiteral("COM99:19200,N,8,1"));
}

void TriggerMaskTest::OpenWindow(const QString& portText)
{
    cleanup();
    testsupport::AcceptPrompt(portText);
    form_ = std::make_unique<TForm1>();
    form_->show();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    recorder_ = std::make_unique<BoxRecorder>();
    entered_ = std::make_unique<QSignalSpy>(form_->TriggerMask, &platform::MaskEdit::Entered);
    exited_ = std::make_unique<QSignalSpy>(form_->TriggerMask, &platform::MaskEdit::Exited);
}

void TriggerMaskTest::cleanup()
{
    entered_.reset();
    exited_.reset();
    recorder_.reset();
    form_.reset();
}

void TriggerMaskTest::OpenWindowOn(const sim::Device& device)
{
    QVERIFY(device.IsOpen());
    const QString link = devlink::PortLinkFolder() + QStringLiteral("/COM6");
    QVERIFY(QDir().mkpath(devlink::PortLinkFolder()));
    QFile::remove(link);
    QVERIFY(QFile::link(device.SlavePath(), link));
    OpenWindow(QStringLiteral("COM6:19200,N,8,1"));
    QVERIFY(form_->Startsampling->isEnabled());
}

void TriggerMaskTest::CloseWindowAndPort()
{
    cleanup();
    RS232::ClosePort();
}

int TriggerMaskTest::AcquireMask(sim::Device& device)
{
    const int before = int(device.Received().size());
    QTest::mouseClick(form_->Startsampling, Qt::LeftButton);
    if (!device.WaitForReceived(before + 2, 5000))
        return -1;
    if (!QTest::qWaitFor([this] { return !form_->RunInProgress(); }, 5000))
        return -2;
    return std::uint8_t(device.Received().at(before + 1));
}

void TriggerMaskTest::EnterField(int position)
{
    QTest::mouseClick(form_->TriggerMask, Qt::LeftButton, {}, QPoint(4, form_->TriggerMask->height() / 2));
    QVERIFY(form_->TriggerMask->hasFocus());
    form_->TriggerMask->setCursorPosition(position);
}

void TriggerMaskTest::LeaveField()
{
    QTest::mouseClick(form_->SRStart, Qt::LeftButton);
}

void TriggerMaskTest::ExpectBox(int index, const QString& text, QMessageBox::Icon icon)
{
    QTRY_VERIFY(recorder_->boxes.size() > index);
    const ShownBox& box = recorder_->boxes.at(index);
    QCOMPARE(box.title, QStringLiteral("Quelvarin"));
    QCOMPARE(box.text, text);
    QCOMPARE(box.icon, icon);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void TriggerMaskTest::wrongDigitPutsBackTheEarlierText_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("digit");
    QTest::addColumn<QString>("typed");

    QTest::newRow("2 first") << 0 << "2" << "20100101";
    QTest::newRow("2 in the middle") << 3 << "2" << "10120101";
    QTest::newRow("9 last") << 7 << "9" << "10100109";
}

void TriggerMaskTest::wrongDigitPutsBackTheEarlierText()
{
    QFETCH(int, position);
    QFETCH(QString, digit);
    QFETCH(QString, typed);

    form_->TriggerMask->setText(QStringLiteral("10100101"));
    EnterField(position);
    QCOMPARE(form_->Capture.SavedTriggerMask, QStringLiteral("10100101"));
    Type(digit);
    QCOMPARE(form_->TriggerMask->displayText(), typed);
    LeaveField();

    ExpectBox(0, NotBinary, QMessageBox::NoIcon);
    QCOMPARE(recorder_->boxes.size(), 1);
    QCOMPARE(form_->TriggerMask->displayText(), QStringLiteral("10100101"));
    QCOMPARE(exited_->count(), 1);
    QTRY_VERIFY(form_->SRStart->hasFocus()); // the field was left for good
}

void TriggerMaskTest::manyWrongDigitsOneMessage()
{
    EnterField();
    Type(QStringLiteral("23456789"));
    LeaveField();
    ExpectBox(0, NotBinary, QMessageBox::NoIcon);
    QTest::qWait(50);
    QCOMPARE(recorder_->boxes.size(), 1);
    QCOMPARE(form_->TriggerMask->displayText(), QStringLiteral("00000000"));
}

void TriggerMaskTest::eightOnesStay()
{
    EnterField();
    Type(QStringLiteral("11111111"));
    LeaveField();
    QCOMPARE(form_->TriggerMask->displayText(), QStringLiteral("11111111"));
    QCOMPARE(exited_->count(), 1);

    // The next entry saves the new text, so a wrong digit now goes back to the ones.
    EnterField(4);
    QCOMPARE(form_->Capture.SavedTriggerMask, QStringLiteral("11111111"));
    Type(QStringLiteral("5"));
    LeaveField();
    ExpectBox(0, NotBinary, QMessageBox::NoIcon);
    QCOMPARE(form_->TriggerMask->displayText(), QStringLiteral("11111111"));
    QCOMPARE(recorder_->boxes.size(), 1);
}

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
    EnterField(position);
    Type(digits);
    Key(key);
    QCOMPARE(form_->TriggerMask->displayText(), shown);
    LeaveField();

    ExpectBox(0, InvalidInput, QMessageBox::Critical);
    QTRY_VERIFY(form_->TriggerMask->hasFocus());
    QTest::qWait(50);
    QCOMPARE(recorder_->boxes.size(), 1); // no "kein Binärwert!"
    QCOMPARE(exited_->count(), 0);
    QCOMPARE(entered_->count(), 1);       // taking the focus back is no new entry
    QCOMPARE(form_->Capture.SavedTriggerMask, QStringLiteral("10100101"));
    QCOMPARE(form_->TriggerMask->displayText(), shown);
    QCOMPARE(form_->TriggerMask->cursorPosition(), int(shown.indexOf(u'_')));

    // Still changed and still incomplete: leaving again fails again.
    LeaveField();
    ExpectBox(1, InvalidInput, QMessageBox::Critical);
    QTRY_VERIFY(form_->TriggerMask->hasFocus());
    QCOMPARE(entered_->count(), 1);

    Key(Qt::Key_Escape);
    QCOMPARE(form_->TriggerMask->displayText(), QStringLiteral("10100101"));
    LeaveField();
    QTest::qWait(50);
    QCOMPARE(recorder_->boxes.size(), 2);
    QCOMPARE(exited_->count(), 1);
    QVERIFY(form_->SRStart->hasFocus());
}

void TriggerMaskTest::enterChecksWithoutLeaving()
{
    EnterField(5);
    Key(Qt::Key_Delete);
    Key(Qt::Key_Return);
    ExpectBox(0, InvalidInput, QMessageBox::Critical);
    QTRY_VERIFY(form_->TriggerMask->hasFocus());
    QCOMPARE(exited_->count(), 0);
    QCOMPARE(form_->TriggerMask->cursorPosition(), 5);

    // The cursor waits at the gap: one digit fills it, and Enter then has nothing to say.
    Type(QStringLiteral("1"));
    QCOMPARE(form_->TriggerMask->displayText(), QStringLiteral("00000100"));
    Key(Qt::Key_Enter);
    QTest::qWait(50);
    QCOMPARE(recorder_->boxes.size(), 1);
    QVERIFY(form_->TriggerMask->hasFocus());
    QCOMPARE(exited_->count(), 0);
    QCOMPARE(entered_->count(), 1);

    LeaveField();
    QCOMPARE(exited_->count(), 1);
    QCOMPARE(form_->TriggerMask->displayText(), QStringLiteral("00000100"));
    QCOMPARE(recorder_->boxes.size(), 1);
}

void TriggerMaskTest::escapePutsBackTheEntryText()
{
    form_->TriggerMask->setText(QStringLiteral("01100110"));
    EnterField(1);
    Type(QStringLiteral("2"));
    Key(Qt::Key_Delete);
    QCOMPARE(form_->TriggerMask->displayText(), QStringLiteral("02_00110"));
    Key(Qt::Key_Escape);
    QCOMPARE(form_->TriggerMask->displayText(), QStringLiteral("01100110"));
    QVERIFY(form_->TriggerMask->hasFocus());
    LeaveField();
    QTest::qWait(50);
    QVERIFY(recorder_->boxes.isEmpty());
    QCOMPARE(form_->TriggerMask->displayText(), QStringLiteral("01100110"));
}

void TriggerMaskTest::leavingUnchangedChecksNothingOfItsOwn()
{
    EnterField(3);
    Key(Qt::Key_Right);
    LeaveField();
    QTest::qWait(50);
    QVERIFY(recorder_->boxes.isEmpty());
    QCOMPARE(entered_->count(), 1);
    QCOMPARE(exited_->count(), 1);
}

void TriggerMaskTest::switchingWindowsIsNotLeaving()
{
    EnterField(2);
    Type(QStringLiteral("2"));
    Key(Qt::Key_Delete);

    QWidget other;
    other.setGeometry(10, 10, 200, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QTRY_VERIFY(form_->TriggerMask->hasFocus());

    QTest::qWait(50);
    QVERIFY(recorder_->boxes.isEmpty());
    QCOMPARE(entered_->count(), 1);
    QCOMPARE(exited_->count(), 0);
    QCOMPARE(form_->TriggerMask->displayText(), QStringLiteral("002_0000"));
    Key(Qt::Key_Escape);
    QCOMPARE(form_->TriggerMask->displayText(), QStringLiteral("00000000"));
}

void TriggerMaskTest::enterSavesTheDisplayedText()
{
    // A text set by the program with places left empty: the digits keep their places.
    form_->TriggerMask->setText(QStringLiteral("1"));
    EnterField();
    QCOMPARE(form_->Capture.SavedTriggerMask, QStringLiteral("1_______"));
}

void TriggerMaskTest::isBinaryText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("binary");

    QTest::newRow("zeros") << "00000000" << true;
    QTest::newRow("ones") << "11111111" << true;
    QTest::newRow("mixed") << "10011010" << true;
    QTest::newRow("only the first eight count") << "010101012x" << true;
    QTest::newRow("seven") << "0101010" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("a two") << "00020000" << false;
    QTest::newRow("all wrong") << "23456789" << false;
    QTest::newRow("an empty place") << "0000000_" << false;
    QTest::newRow("a space") << "0000 000" << false;
}

void TriggerMaskTest::isBinaryText()
{
    QFETCH(QString, text);
    QFETCH(bool, binary);

    QCOMPARE(form_->IsBinaryText(text), binary);
    QTest::qWait(20);
    QCOMPARE(recorder_->boxes.size(), binary ? 0 : 1);
    if (!binary)
        ExpectBox(0, NotBinary, QMessageBox::NoIcon);
}

void TriggerMaskTest::acquisitionSendsTheMaskKept_data()
{
    QTest::addColumn<QString>("earlier");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("sent");

    QTest::newRow("eight ones") << "00000000" << "11111111" << 255;
    QTest::newRow("channel 7 only") << "00000000" << "10000000" << 0x80;
    QTest::newRow("a wrong digit goes back") << "10100101" << "3" << 0xA5;
}

void TriggerMaskTest::acquisitionSendsTheMaskKept()
{
    QFETCH(QString, earlier);
    QFETCH(QString, typed);
    QFETCH(int, sent);

    sim::Device device;
    const auto closeFirst = qScopeGuard([this] { CloseWindowAndPort(); });
    OpenWindowOn(device);
    form_->TriggerMask->setText(earlier);
    EnterField();
    Type(typed);
    LeaveField();
    QCOMPARE(AcquireMask(device), sent);
}

void TriggerMaskTest::startTakesNoFocusAndChecksNothing()
{
    sim::Device device;
    const auto closeFirst = qScopeGuard([this] { CloseWindowAndPort(); });
    OpenWindowOn(device);
    EnterField();
    Type(QStringLiteral("12"));
    Key(Qt::Key_Delete);
    QCOMPARE(form_->TriggerMask->displayText(), QStringLiteral("12_00000"));

    QCOMPARE(AcquireMask(device), int(devlink::MaskTextToByte(QStringLiteral("12_00000"))));
    QVERIFY(form_->TriggerMask->hasFocus());
    QTest::qWait(50);
    QVERIFY(recorder_->boxes.isEmpty());
    QCOMPARE(exited_->count(), 0);
    QCOMPARE(form_->TriggerMask->displayText(), QStringLiteral("12_00000"));
}

void TriggerMaskTest::loadingLeavesTheMaskAlone()
{
    EnterField();
    Type(QStringLiteral("10010011"));
    LeaveField();

    capture::SampleArray samples{};
    samples.fill(0x5A);
    const capture::SamplingFileBytes bytes = capture::EncodeSamplingFile(3, 700, samples);
    const QString path = config_.filePath(QStringLiteral("capture.dat"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())), qint64(bytes.size()));
    file.close();

    testsupport::OnNextModal([path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!name) {
            modal->close();
            return;
        }
        name->setText(path); // typed into the name field, then OK
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog hides its own accept()
    });
    QTest::mouseClick(form_->BtnLoad, Qt::LeftButton);
    QCOMPARE(form_->Capture.TriggerPos, 700); // the file was loaded
    QCOMPARE(form_->Capture.Samples[0], std::uint8_t(0x5A));
    QCOMPARE(form_->TriggerMask->displayText(), QStringLiteral("10010011"));
    QCOMPARE(form_->Capture.SavedTriggerMask, QStringLiteral("00000000"));
    QVERIFY(recorder_->boxes.isEmpty());
}

QTEST_MAIN(TriggerMaskTest)
#include "test_triggermask.moc"
