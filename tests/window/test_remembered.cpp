// SPDX-License-Identifier: GPL-3.0-or-later
// What quelvarin.conf keeps between sessions: the decoder stacks in the -P syntax, the decoder
// window's state and place, the file dialogs' folders; and a file there that must not be read.
#include "tests/support/DeviceWindow.h"
#include "tests/support/DialogScript.h"
#include "tests/support/StandardErrorCapture.h"
#include "tests/support/Windows.h"
#include "tests/window/DecoderWindowFixture.h"
#include "window/Unit1.h"

#include "decode/DecoderCatalog.h"
#include "decode/StackArguments.h"
#include "sim/Patterns.h"
#include "window/DecoderPanel.h"
#include "window/DecoderWindow.h"
#include "window/Remembered.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <sys/stat.h>

namespace {

// Each test puts content in the settings file or has the program write it, then compares what the
// windows took over with what the file holds. The path is emptied before each test and the main
// window closed after it, so no test sees another's file. Where a session is to start with given
// content, the file is written before the window opens. Stacks are compared as text in the -P
// syntax, which also makes a failed comparison readable.
void WriteConf(const QByteArray& text)
{
    // Opening a file for writing creates no folders, so the settings folder has to exist first.
    QDir().mkpath(QFileInfo(window::SettingsPath()).path());
    QFile file(window::SettingsPath());
    // On failure this leaves only the helper: the test is marked failed, but its remaining lines
    // still run.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

QByteArray ConfText()
{
    QFile file(window::SettingsPath());
    // A file that is missing or cannot be opened reads as empty, so a check that some text is
    // absent also passes when there is no file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList Arguments(const decode::DecodeConfig& config)
{
    QStringList lines;
    for (const decode::DecoderStack& stack : config)
        lines << decode::StackArgument(stack);
    return lines;
}

} // namespace

// Qt Test runs the slots in the order declared, with init() before and cleanup() after each test
// and each data row.
class RememberedTest : public testsupport::DecoderWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareProcess(); }
    void init();
    // This also runs after a failed check, after a test that closed its window itself, and after
    // one that opened none through the fixture.
    void cleanup() { CloseMainWindow(); }

    void stacksInTheirNumbersOrder();
    void badLineLosesOnlyItself();
    void stacksWrittenAsArguments();
    void stacksFollowTheWindow();
    void fileThatMustNotBeRead_data();
    void fileThatMustNotBeRead();
    void decoderWindowOpenAndPlaced();
    void dialogFoldersKept();
    void rememberedStackDecodesAfterStrgD();
};

void RememberedTest::init()
{
    // An earlier test may have left a file, a FIFO or a folder at this path. The first call
    // deletes either of the first two, the second takes a folder with its contents.
    QFile::remove(window::SettingsPath());
    QDir(window::SettingsPath()).removeRecursively();
}

void RememberedTest::stacksInTheirNumbersOrder()
{
    OpenMainWindow();
    QVERIFY(OpenPanel()); // the decoders are known from here
    // Quoted where a comma stacks decoders; written by hand without quotes the INI reader makes a
    // list of it, which still counts as the line it was.
    WriteConf("[Dekoder]\n"
              "Stapel10=uart:rx=CH2:baudrate=9600\n"
              "Stapel2=\"spi:clk=CH3:mosi=CH4:cs=CH5,spiflash\"\n"
              "Stapel1=uart:rx=CH0:baudrate=100000\n"
              "Stapel3=spi:clk=CH1,spiflash\n"
              "Stapelx=uart:rx=CH1\n");
    // Sorting is by number, not by text: 1, 2, 3, 10, where text order would put Stapel10 before
    // Stapel2. Stapelx has no number and is passed over without counting as a fault.
    const window::RememberedStacks read = window::ReadRememberedStacks(decode::FindDecoder);
    QCOMPARE(read.faults, QStringList());
    // The channels come back in a fixed order, not as typed: mosi before cs in the file reads as
    // cs before mosi here.
    QCOMPARE(Arguments(read.config), (QStringList{"uart:rx=CH0:baudrate=100000", "spi:clk=CH3:cs=CH5:mosi=CH4,spiflash",
                                                  "spi:clk=CH1,spiflash", "uart:rx=CH2:baudrate=9600"}));
}

void RememberedTest::badLineLosesOnlyItself()
{
    WriteConf("[Dekoder]\n"
              "Stapel1=uart:rx=CH0:baudrate=100000\n"
              "Stapel2=nosuch:rx=CH0\n"
              "Stapel3=uart:rx=CH9\n"
              "Stapel4=spi:clk=CH3\n");
    OpenMainWindow();
    window::DecoderPanel* panel = OpenPanel();
    QVERIFY(panel);
    window::DecoderWindow* decoder = form_->DecoderWindow();
    // The good stacks close up: Stapel1 and Stapel4 become the first and second entries.
    QTRY_COMPARE(Arguments(panel->Config()), (QStringList{"uart:rx=CH0:baudrate=100000", "spi:clk=CH3"}));
    QVERIFY(decoder->SettingsFaults->isVisible());
    const QString sign = decoder->SettingsFaults->text();
    QVERIFY2(sign.contains(QStringLiteral("Stapel2=nosuch:rx=CH0 nicht übernommen (no decoder 'nosuch' is installed)")),
             qPrintable(sign));
    QVERIFY2(sign.contains(QStringLiteral("Stapel3=uart:rx=CH9")), qPrintable(sign));
    QVERIFY(!sign.contains(QStringLiteral("Stapel1")) && !sign.contains(QStringLiteral("Stapel4")));
    // Nothing is written back until the user changes a stack: the bad lines stay for mending.
    QVERIFY(ConfText().contains("Stapel2=nosuch:rx=CH0"));
    // Removing a layer is a change by the user, so all the stack lines are rewritten from the
    // panel's configuration, which does not hold the bad ones.
    panel->RemoveLayer();
    QTRY_VERIFY(!ConfText().contains("nosuch"));
    QVERIFY(decoder->SettingsFaults->isHidden());
}

void RememberedTest::stacksWrittenAsArguments()
{
    OpenMainWindow();
    QVERIFY(OpenPanel());
    // Three stacks are on file and only two get stored, so the third line has to be deleted, while
    // the foreign group must survive.
    WriteConf("[Dekoder]\nStapel1=uart:rx=CH1\nStapel2=uart:rx=CH2\nStapel3=uart:rx=CH3\n[Andere]\nWert=1\n");
    const auto config = decode::StacksFromArguments(
        {QStringLiteral("uart:rx=CH0:baudrate=100000"), QStringLiteral("spi:clk=CH3:mosi=CH4,spiflash")},
        decode::FindDecoder);
    // The result holds either a configuration or something else; std::get below would throw on the
    // latter.
    QVERIFY(std::holds_alternative<decode::DecodeConfig>(config));
    window::RememberStacks(std::get<decode::DecodeConfig>(config));
    const QByteArray text = ConfText();
    // The INI writer quotes every value that holds "=" or ",".
    QVERIFY2(text.contains("[Dekoder]\nStapel1=\"uart:rx=CH0:baudrate=100000\"\n"), text.constData());
    QVERIFY2(text.contains("\nStapel2=\"spi:clk=CH3:mosi=CH4,spiflash\"\n"), text.constData());
    QVERIFY2(!text.contains("Stapel3") && text.contains("Wert=1"), text.constData());
    // Reading back what was written must give an equal configuration, quotes included.
    QCOMPARE(window::ReadRememberedStacks(decode::FindDecoder).config, std::get<decode::DecodeConfig>(config));
}

void RememberedTest::stacksFollowTheWindow()
{
    OpenMainWindow();
    window::DecoderPanel* panel = OpenPanel();
    QVERIFY(panel);
    panel->Filter->setText(QStringLiteral("uart"));
    // The row is found by the id stored with the item, not by its visible text. AddDecoder() then
    // takes the current row.
    for (int i = 0; i < panel->Available->count(); ++i)
        if (panel->Available->item(i)->data(Qt::UserRole).toString() == QLatin1String("uart"))
            panel->Available->setCurrentRow(i);
    panel->AddDecoder();
    // With no channel or option set, the stack is the bare id. It holds neither "=" nor ",", so it
    // is written without quotes.
    QTRY_VERIFY(ConfText().contains("[Dekoder]\nStapel1=uart\n"));
    panel->RemoveLayer();
    // The stack had one layer, so removing that layer removes the stack and its line.
    QTRY_VERIFY(!ConfText().contains("Stapel1"));
}

void RememberedTest::fileThatMustNotBeRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("huge file") << "huge";
    QTest::newRow("folder") << "folder";
}

void RememberedTest::fileThatMustNotBeRead()
{
    QFETCH(QString, kind);
    const QString path = window::SettingsPath();
    QDir().mkpath(QFileInfo(path).path());
    if (kind == QLatin1String("fifo")) {
        // mkfifo fails if something already exists at the path, so this relies on init() having
        // cleared it.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("huge")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The content starts as a valid setting on purpose: if the file were read despite its
        // size, the decoder window would count as open and the check below would fail.
        file.write("[Dekoderfenster]\nOffen=true\n");
        // Growing the file to one byte over the limit tests the boundary itself.
        QVERIFY(file.resize(window::MaxSettingsBytes + 1));
    } else {
        QVERIFY(QDir().mkpath(path));
    }
    // The capture has to start before the window opens, because the message is expected while it
    // does.
    testsupport::StandardErrorCapture errors;
    OpenMainWindow(); // a FIFO read would wait here for good
    const QByteArray said = errors.Text();
    QVERIFY2(said.contains(QFile::encodeName(path)) && said.contains("nicht gelesen"), said.constData());
    QVERIFY(window::SettingsRefusal());
    QVERIFY(window::ReadRememberedStacks(decode::FindDecoder).config.empty());
    QCOMPARE(window::RememberedDecoderWindow().open, false);
    // Nothing is written over it either.
    window::RememberStacks({decode::DecoderStack{{{QStringLiteral("uart"), {}, {}}}}});
    // Closing the window is the other occasion on which settings are written, so it is tried as
    // well.
    form_->close();
    struct stat info {};
    // The path must still hold the same kind of thing. A save that replaced it with a new file
    // would turn the FIFO or the folder into a regular file; for the folder both checks below
    // expect false.
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
    QCOMPARE(S_ISREG(info.st_mode), kind == QLatin1String("huge"));
    QCOMPARE(S_ISFIFO(info.st_mode), kind == QLatin1String("fifo"));
}

void RememberedTest::decoderWindowOpenAndPlaced()
{
    OpenMainWindow();
    QVERIFY(OpenPanel());
    const QRect placed(120, 480, 900, 500);
    form_->DecoderWindow()->setGeometry(placed);
    form_->close();
    // The file is read without waiting, so the state has to be written by the time close()
    // returns.
    QVERIFY(ConfText().contains("Offen=true"));
    CloseMainWindow();

    // Started again, the window opens by itself where it was.
    OpenMainWindow();
    // The pointer is null until the window is created, so it is tested first on each poll.
    QTRY_VERIFY(form_->DecoderWindow() && form_->DecoderWindow()->isVisible());
    QCOMPARE(form_->DecoderWindow()->geometry(), placed);
    form_->DecoderWindow()->close();
    form_->close();
    QVERIFY(ConfText().contains("Offen=false"));
    CloseMainWindow();

    // Closed when the program ended, it stays closed; its place is still known.
    OpenMainWindow();
    // A window opened from a queued event gets its chance to appear before its absence is checked.
    QCoreApplication::processEvents();
    QVERIFY(!form_->DecoderWindow());
    form_->close();
    QCOMPARE(window::RememberedDecoderWindow().open, false);
    QVERIFY(!window::RememberedDecoderWindow().geometry.isEmpty());
}

void RememberedTest::dialogFoldersKept()
{
    QTemporaryDir stored;
    OpenMainWindow();
    testsupport::DialogScript script({testsupport::ChooseFile(stored.filePath(QStringLiteral("a.dat")))});
    script.Run([this] { form_->BtnStore->click(); });
    // Zero means the dialog did come up and used the scripted answer.
    QCOMPARE(script.Unanswered(), 0);
    QVERIFY(QFile::exists(stored.filePath(QStringLiteral("a.dat"))));
    // The folder is kept, not the file name, and saving leaves the folder for loading untouched.
    QCOMPARE(window::RememberedFolder(window::SaveFolderName), stored.path());
    QCOMPARE(window::RememberedFolder(window::LoadFolderName), QString());
    CloseMainWindow();

    OpenMainWindow();
    QCOMPARE(form_->SaveDialog1()->directory().absolutePath(), stored.path());
    // A folder that is gone is not offered.
    CloseMainWindow();
    QVERIFY(stored.remove());
    QCOMPARE(window::RememberedFolder(window::SaveFolderName), QString());
}

void RememberedTest::rememberedStackDecodesAfterStrgD()
{
    // The program starts with this file, takes a capture of the simulated device's demo mix at
    // "1 µs" and, after Strg+D and nothing else, shows the demo text.
    testsupport::DeviceWindow window({}, devlink::RS232::ReadTimeoutConstant,
                                     [] { WriteConf("[Dekoder]\nStapel1=uart:rx=CH0:baudrate=100000\n"); });
    TForm1& form = window.Form();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QVERIFY(window.Acquire());

    QTest::keyClick(&form, Qt::Key_D, Qt::ControlModifier);
    // The decoder window is created by the shortcut, so the pointer is null until then.
    QTRY_VERIFY_WITH_TIMEOUT(form.DecoderWindow(), 5000);
    window::DecoderPanel* panel = form.DecoderWindow()->Decoders;
    QTRY_VERIFY_WITH_TIMEOUT(panel->Config().size() == 1 && !panel->Result().annotations.empty(), 20000);
    QCOMPARE(decode::StackArgument(panel->Config().front()), QStringLiteral("uart:rx=CH0:baudrate=100000"));
    // The rx-data texts are hex digits; fromHex skips other characters such as separators, which
    // gives back the decoded bytes.
    const QByteArray bytes = QByteArray::fromHex(testsupport::TableTexts(*panel, QStringLiteral("rx-data")).toLatin1());
    // The sentence may have other bytes before and after it, so it is searched for and not
    // compared whole.
    QVERIFY2(bytes.contains(QByteArray(sim::UartSentence.data(), qsizetype(sim::UartSentence.size()))),
             bytes.constData());
    QVERIFY(form.DecoderWindow()->SettingsFaults->isHidden());
}

QTEST_MAIN(RememberedTest)
#include "test_remembered.moc"
