// SPDX-License-Identifier: GPL-3.0-or-later
// Storing and loading through the window's real file dialogs and error boxes.
#include "capture/SamplingFile.h"
#include "interchange/VcdExport.h"
#include "platform/MaskEdit.h"
#include "tests/support/CaptureFiles.h"
#include "tests/support/Captures.h"
#include "tests/support/DeviceWindow.h"
#include "tests/support/DialogScript.h"
#include "tests/support/Windows.h"
#include "window/Application.h"
#include "window/PaintBox.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

#include <sys/stat.h>

namespace {

using testsupport::BoxSeen;
using testsupport::DialogScript;
using testsupport::Entries;
using testsupport::Layout;
using testsupport::Pattern;
using testsupport::ReadFile;
using testsupport::WriteFile;

// Everything a load may change, and what it must leave alone.
struct WindowState {
    int rateIndex;
    // Signed and wider than the 16 bits of a sampling file: captures can hold -256 or 70000.
    std::int32_t triggerPos;
    capture::SampleArray samples;
    // The drawn pictures take part, so a redraw with other content counts as a change even when
    // the values are equal.
    QImage digital, analog;
    std::int32_t viewStart, marker1X, marker2X;
    bool zoom;
    QString mask;

    // The default comparison covers every member, so a field added here is checked by the tests
    // that compare whole states.
    bool operator==(const WindowState&) const = default;
};

// The values are filled in by position and must stay in the order in which WindowState declares
// its members.
WindowState StateOf(TForm1& form)
{
    return {form.SampleRate->currentIndex(), form.Capture.TriggerPos(), form.Capture.Samples(),
            form.PaintBox1->Picture(),       form.PaintBox2->Picture(), form.Capture.ViewStart(),
            form.Capture.Marker1X(),         form.Capture.Marker2X(),   form.ZoomX4->isChecked(),
            form.TriggerMask->displayText()};
}

} // namespace

// Each test function and each data row gets a new window from init, while the two temporary
// folders last for the whole run. Files of earlier rows therefore stay in dir_, and tests use
// different names or subfolders. Store and Load click the window's buttons and answer the dialogs
// that follow, in the order of the given list.
class SamplingDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dialogsSetUp();
    void storeThenLoad_data();
    void storeThenLoad();
    void handMadeFileLoads();
    void rateAboveListLeavesNoSelection_data();
    void rateAboveListLeavesNoSelection();
    void rateAboveListIsRequestedAs255();
    void failedLoadChangesNothing_data();
    void failedLoadChangesNothing();
    void cancelChangesNothing();
    void typedNameGetsNoExtension_data();
    void typedNameGetsNoExtension();
    void vcdFilterExports();
    void exportStoredThenLoaded_data();
    void exportStoredThenLoaded();
    void overwriteAsksFirst();

private:
    void Store(const QList<testsupport::DialogAnswer>& answers);
    void Load(const QList<testsupport::DialogAnswer>& answers);
    // Leaves the view, markers, zoom and mask away from their start values.
    void MoveEverythingAside();

    QTemporaryDir config_;
    QTemporaryDir dir_;
    std::unique_ptr<TForm1> form_;
};

void SamplingDialogsTest::initTestCase()
{
    window::SetUpApplication();
    // Set before init opens the first window, so settings are looked for in an empty temporary
    // folder and not in the user's own.
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    QVERIFY(dir_.isValid());
}

void SamplingDialogsTest::init()
{
    form_ = testsupport::OpenDisconnectedWindow();
    QVERIFY(form_);
}

void SamplingDialogsTest::cleanup()
{
    // cleanup also runs after a failed test, so no window is carried into the next one.
    form_.reset();
}

// A failed check in here leaves this helper and not the calling test, which goes on; the failure
// is still recorded.
void SamplingDialogsTest::Store(const QList<testsupport::DialogAnswer>& answers)
{
    DialogScript script(answers);
    script.Run([this] { form_->BtnStore->click(); });
    // Both counts matter: an answer left over means that an expected dialog did not come, an
    // unexpected one that a dialog came without an answer.
    QCOMPARE(script.Unanswered(), 0);
    QCOMPARE(script.Unexpected(), 0);
}

void SamplingDialogsTest::Load(const QList<testsupport::DialogAnswer>& answers)
{
    DialogScript script(answers);
    script.Run([this] { form_->BtnLoad->click(); });
    QCOMPARE(script.Unanswered(), 0);
    QCOMPARE(script.Unexpected(), 0);
}

void SamplingDialogsTest::MoveEverythingAside()
{
    form_->ZoomX4->click();
    form_->ScrollBar1->setValue(700);
    form_->Capture.SetMarkers(120, 900);
    form_->TriggerMask->setText(QStringLiteral("10101010"));
}

void SamplingDialogsTest::dialogsSetUp()
{
    QFileDialog* save = form_->SaveDialog1();
    QCOMPARE(save->windowTitle(), QStringLiteral("Sampling speichern"));
    QCOMPARE(save->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(save->nameFilters(),
             (QStringList{QStringLiteral("Sampling File (*.dat)"), QStringLiteral("Value Change Dump (*.vcd)"),
                          QStringLiteral("sigrok-Sitzung (*.sr)"), QStringLiteral("CSV-Tabelle (*.csv)"),
                          QStringLiteral("PNG-Bild der Ansicht (*.png)")}));
    // The dialog's own question before replacing a file must stay on; overwriteAsksFirst answers
    // it.
    QVERIFY(!save->testOption(QFileDialog::DontConfirmOverwrite));
    // With a default suffix the dialog would add an extension to a name typed without one.
    QCOMPARE(save->defaultSuffix(), QString());

    QFileDialog* open = form_->OpenDialog1();
    QCOMPARE(open->windowTitle(), QStringLiteral("Sampling laden"));
    QCOMPARE(open->acceptMode(), QFileDialog::AcceptOpen);
    // AnyFile lets the name of a missing file through the dialog, so that the window's own error
    // box reports it.
    QCOMPARE(open->fileMode(), QFileDialog::AnyFile);
    QCOMPARE(open->nameFilters(), QStringList{QStringLiteral("Sampling File (*.dat)")});
    QCOMPARE(open->defaultSuffix(), QString());
    // Qt's own dialogs are made of widgets this process can reach; a native one would be out of
    // the script's hands.
    for (QFileDialog* dialog : {save, open})
        QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
}

void SamplingDialogsTest::storeThenLoad_data()
{
    QTest::addColumn<int>("rateIndex");
    QTest::addColumn<int>("triggerPos");
    // The file has two bytes for the trigger and reads them as unsigned, so values outside 0 to
    // 65535 come back changed.
    QTest::addColumn<int>("loadedTriggerPos");
    QTest::newRow("1 µs, trigger 0") << 0 << 0 << 0;
    QTest::newRow("200 µs, trigger 1999") << 7 << 1999 << 1999;
    QTest::newRow("Test, high trigger") << 14 << 65535 << 65535;
    // The index -1 is written as 255 and must come back as no selection.
    QTest::newRow("no selection") << -1 << 300 << 300;
    // The low 16 bits of -256 are 0xFF00, which reads as 65280.
    QTest::newRow("negative trigger") << 3 << -256 << 65280;
    // 70000 loses its 17th bit and comes back as 4464.
    QTest::newRow("trigger above 16 bits") << 13 << 70000 << 70000 - 65536;
}

void SamplingDialogsTest::storeThenLoad()
{
    QFETCH(int, rateIndex);
    QFETCH(int, triggerPos);
    QFETCH(int, loadedTriggerPos);
    const capture::SampleArray samples = Pattern(5);
    form_->SampleRate->setCurrentIndex(rateIndex);
    testsupport::EditRecording(*form_, [&](capture::Recording& r) {
        r.TriggerPos = triggerPos;
        r.Samples = samples;
    });
    // The row's name is part of the file name, so no row finds a file of another one, which would
    // bring up the question about overwriting.
    const QString path = dir_.filePath(QStringLiteral("round%1.dat").arg(QTest::currentDataTag()).remove(u' '));
    Store({testsupport::ChooseFile(path)});
    // One byte for the rate, then the trigger with its high byte first: 1999 is 0x07CF, written as
    // 0x07 and 0xCF.
    QCOMPARE(ReadFile(path),
             Layout(static_cast<std::uint8_t>(rateIndex & 0xFF), static_cast<std::uint8_t>(triggerPos >> 8),
                    static_cast<std::uint8_t>(triggerPos), samples));

    // Rate 5 and trigger 12 occur in no row, so values that match after the load must have come
    // from the file.
    form_->SampleRate->setCurrentIndex(5);
    testsupport::EditRecording(*form_, [&](capture::Recording& r) {
        r.TriggerPos = 12;
        r.Samples.fill(0);
    });
    MoveEverythingAside();
    // Taken after moving the view, markers, zoom and mask, so a load that reset them to their
    // start values would be noticed.
    const WindowState before = StateOf(*form_);

    Load({testsupport::ChooseFile(path)});
    const WindowState after = StateOf(*form_);
    QCOMPARE(after.rateIndex, rateIndex);
    QCOMPARE(after.triggerPos, loadedTriggerPos);
    QVERIFY(after.samples == samples);
    QCOMPARE(after.viewStart, before.viewStart);
    QCOMPARE(after.marker1X, before.marker1X);
    QCOMPARE(after.marker2X, before.marker2X);
    QCOMPARE(after.zoom, before.zoom);
    QCOMPARE(after.mask, before.mask);
    // Redrawn: the pictures changed and are what drawing the loaded capture gives.
    QVERIFY(after.digital != before.digital);
    // Draws the loaded capture once more; if the load had left an old picture, it would differ
    // from this one.
    form_->DrawCapture(form_->Capture.ViewStart(), form_->Capture.ViewEnd());
    QCOMPARE(after.digital, form_->PaintBox1->Picture());
    QCOMPARE(after.analog, form_->PaintBox2->Picture());
}

void SamplingDialogsTest::handMadeFileLoads()
{
    const QString path = dir_.filePath(QStringLiteral("handmade.dat"));
    const capture::SampleArray samples = Pattern(11);
    // The trigger bytes are 0x01 and 0x2C: 256 + 44 = 300.
    QVERIFY(WriteFile(path, Layout(5, 0x01, 0x2C, samples)));
    Load({testsupport::ChooseFile(path)});
    QCOMPARE(form_->SampleRate->currentIndex(), 5);
    QCOMPARE(form_->Capture.TriggerPos(), 300);
    QVERIFY(form_->Capture.Samples() == samples);
    QCOMPARE(form_->TPos->text(), QStringLiteral("Trigger 300"));
    QCOMPARE(form_->C1Time->text(), QStringLiteral("250 µs")); // column 15 at 3 pixels per 50 µs sample
}

void SamplingDialogsTest::rateAboveListLeavesNoSelection_data()
{
    QTest::addColumn<int>("rateByte");
    QTest::newRow("15") << 15;
    QTest::newRow("128") << 128;
    QTest::newRow("255") << 255;
}

void SamplingDialogsTest::rateAboveListLeavesNoSelection()
{
    QFETCH(int, rateByte);
    form_->SampleRate->setCurrentIndex(13); // 16 ms: marker 1 reads 80000 µs
    form_->DrawCapture(form_->Capture.ViewStart(), form_->Capture.ViewEnd());
    // Marker 1 is at sample 5, and 5 times 16000 µs is 80000 µs. The long time is shown first so
    // that a label left as it was would be noticed after the load.
    QCOMPARE(form_->C1Time->text(), QStringLiteral("80000 µs"));

    const QString path = dir_.filePath(QStringLiteral("rate%1.dat").arg(rateByte));
    QVERIFY(WriteFile(path, Layout(static_cast<std::uint8_t>(rateByte), 0, 7, Pattern(2))));
    Load({testsupport::ChooseFile(path)});
    QCOMPARE(form_->SampleRate->currentIndex(), -1);
    // Without a selection a sample counts as 1 µs, so the same five samples now read 5 µs.
    QCOMPARE(form_->C1Time->text(), QStringLiteral("5 µs"));
    QCOMPARE(form_->C2Time->text(), QStringLiteral("10 µs"));
}

void SamplingDialogsTest::rateAboveListIsRequestedAs255()
{
    const QString path = dir_.filePath(QStringLiteral("rate99.dat"));
    QVERIFY(WriteFile(path, Layout(99, 0, 0, Pattern(2))));
    // This window has a device attached and is not form_, so the Load helper cannot be used and
    // the script is run by hand.
    testsupport::DeviceWindow bench;
    DialogScript script({testsupport::ChooseFile(path)});
    script.Run([&] { bench.Form().BtnLoad->click(); });
    QCOMPARE(bench.Form().SampleRate->currentIndex(), -1);
    QVERIFY(bench.Acquire());
    // The length is given because the second byte is zero and would otherwise end the string. The
    // loaded 99 is not sent on: no selection goes out as 0xFF.
    QCOMPARE(bench.Device().Received(), QByteArray("\xFF\x00", 2));
}

void SamplingDialogsTest::failedLoadChangesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("length"); // -1: no file at all, -2: a FIFO without a writer, -3: the content
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    const QString eof = QStringLiteral("Lesen nach Dateiende (EOF)");
    QTest::newRow("empty") << "empty.dat" << 0 << QByteArray() << eof;
    QTest::newRow("3 bytes") << "three.dat" << 3 << QByteArray() << eof;
    QTest::newRow("one sample short") << "short.dat" << 2002 << QByteArray() << eof;
    QTest::newRow("missing") << "missing.dat" << -1 << QByteArray() << QStringLiteral("Datei nicht gefunden.");
    QTest::newRow("a FIFO") << "fifo.dat" << -2 << QByteArray() << QStringLiteral("Dateizugriff verweigert.");
    // An absolute name with length -1, so the test creates nothing and uses the device as it is.
    QTest::newRow("a device") << "/dev/zero" << -1 << QByteArray() << QStringLiteral("Dateizugriff verweigert.");
    QByteArray wires;
    // The letters a to i give nine wires, one more than the eight channels a capture has.
    for (char id = 'a'; id <= 'i'; ++id)
        wires += QByteArray("$var wire 1 ") + id + " x $end\n";
    QTest::newRow("vcd of 9 wires") << "wires.dat" << -3
                                    << "$timescale 1 us $end\n" + wires + "$enddefinitions $end\n#0\n#9\n"
                                    << QStringLiteral("Die VCD-Datei lässt sich nicht laden: mehr als 8 Kanäle.");
    // The time column goes from 0 to 3 µs, a step for which the list has no rate.
    QTest::newRow("csv at 3 us") << "steps.csv" << -3 << QByteArray("; Quelvarin\ntime (\xC2\xB5s),CH0\n0,1\n3,0\n")
                                 << QStringLiteral(
                                        "Die CSV-Datei lässt sich nicht laden: Abtastrate nicht in der Liste.");
}

void SamplingDialogsTest::failedLoadChangesNothing()
{
    QFETCH(QString, name);
    QFETCH(int, length);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    // Absolute names must not go through dir_, which is meant for names inside the temporary
    // folder.
    const QString path = QDir::isAbsolutePath(name) ? name : dir_.filePath(name);
    // Cuts a valid file of 2003 bytes, 3 before the samples and 2000 samples, to the wanted
    // length; 2002 loses just the last sample.
    if (length >= 0)
        QVERIFY(WriteFile(path, Layout(9, 0x10, 0x20, Pattern(13)).left(length)));
    if (length == -3)
        QVERIFY(WriteFile(path, content));
    if (length == -2)
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    form_->SampleRate->setCurrentIndex(2);
    // Trigger 77, rate index 2 and Pattern(3) all differ from what the cut file holds (0x1020, 9
    // and Pattern(13)), so a load that stopped halfway would show.
    testsupport::EditRecording(*form_, [&](capture::Recording& r) {
        r.TriggerPos = 77;
        r.Samples = Pattern(3);
    });
    MoveEverythingAside();
    const WindowState before = StateOf(*form_);

    BoxSeen box;
    // Two dialogs in a row: the file dialog, then the error box, whose content is put into box.
    Load({testsupport::ChooseFile(path), testsupport::ReadBox(box)});
    QVERIFY(box.shown);
    QCOMPARE(box.text, message);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.title, QStringLiteral("Quelvarin"));
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(StateOf(*form_) == before);
}

void SamplingDialogsTest::cancelChangesNothing()
{
    // A folder of its own, so the listing below contains nothing from other tests.
    const QString folder = dir_.filePath(QStringLiteral("cancel"));
    QVERIFY(QDir().mkpath(folder));
    form_->SaveDialog1()->setDirectory(folder);
    // A usable name is already chosen, so it is the cancelling that prevents the file and not a
    // missing name.
    form_->SaveDialog1()->selectFile(folder + QStringLiteral("/capture.dat"));
    testsupport::EditRecording(*form_, [&](capture::Recording& r) { r.Samples = Pattern(7); });
    const WindowState before = StateOf(*form_);
    Store({testsupport::Cancel()});
    QCOMPARE(Entries(folder), QStringList());

    // Holds other values than the window, so a load that went ahead despite the cancelling would
    // change the state.
    QVERIFY(WriteFile(folder + QStringLiteral("/capture.dat"), Layout(1, 2, 3, Pattern(9))));
    form_->OpenDialog1()->selectFile(folder + QStringLiteral("/capture.dat"));
    Load({testsupport::Cancel()});
    // The state was taken before both dialogs, so this covers the cancelled store as well as the
    // cancelled load.
    QVERIFY(StateOf(*form_) == before);
}

void SamplingDialogsTest::typedNameGetsNoExtension_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QByteArray>("start");
    // Rate index 3 and trigger 42, which is 0x002A. The length is given because of the zero byte
    // in the middle.
    QTest::newRow("sampling file") << QStringLiteral("Sampling File (*.dat)") << QByteArray("\x03\x00\x2a", 3);
    QTest::newRow("value change dump") << QStringLiteral("Value Change Dump (*.vcd)") << QByteArray("$date\n");
}

void SamplingDialogsTest::typedNameGetsNoExtension()
{
    QFETCH(QString, filter);
    QFETCH(QByteArray, start);
    const QString folder = dir_.filePath(QStringLiteral("typed-%1").arg(QTest::currentDataTag()).replace(u' ', u'-'));
    QVERIFY(QDir().mkpath(folder));
    form_->SampleRate->setCurrentIndex(3);
    testsupport::EditRecording(*form_, [&](capture::Recording& r) { r.TriggerPos = 42; });
    // The name has no extension, so the chosen filter is what decides between the two formats.
    Store({testsupport::TypeFileName(folder + QStringLiteral("/capture"), filter)});
    QCOMPARE(Entries(folder), QStringList{QStringLiteral("capture")});
    QVERIFY(ReadFile(folder + QStringLiteral("/capture")).startsWith(start));
}

void SamplingDialogsTest::vcdFilterExports()
{
    const capture::SampleArray samples = Pattern(17);
    form_->SampleRate->setCurrentIndex(4);
    testsupport::EditRecording(*form_, [&](capture::Recording& r) {
        r.TriggerPos = 123;
        r.Samples = samples;
    });
    const QString path = dir_.filePath(QStringLiteral("export.vcd"));
    Store({testsupport::ChooseFile(path, QStringLiteral("Value Change Dump (*.vcd)"))});

    // The same text as the writer gives, apart from the date.
    const QByteArray written = ReadFile(path);
    const QByteArray expected = interchange::WriteVcd(samples, 123, 4, QDateTime::currentDateTime());
    // Compares from "$version" on, since the two texts are written at different moments. Without
    // that word indexOf gives -1 and mid returns the whole text, date included.
    const auto afterDate = [](const QByteArray& text) { return text.mid(text.indexOf("$version")); };
    QVERIFY(written.startsWith("$date\n"));
    QCOMPARE(afterDate(written), afterDate(expected));
}

void SamplingDialogsTest::exportStoredThenLoaded_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("vcd") << QStringLiteral("back.vcd");
    QTest::newRow("sr") << QStringLiteral("back.sr");
    QTest::newRow("csv") << QStringLiteral("back.csv");
}

void SamplingDialogsTest::exportStoredThenLoaded()
{
    QFETCH(QString, name);
    const capture::SampleArray samples = Pattern(19);
    // Index 14 lasts as long per sample as index 0, so getting 14 back shows that the file keeps
    // which entry was chosen and not just the time.
    form_->SampleRate->setCurrentIndex(14);
    testsupport::EditRecording(*form_, [&](capture::Recording& r) {
        r.TriggerPos = -256;
        r.Samples = samples;
    });
    const QString path = dir_.filePath(name);
    // No filter is named here, so the extension in the path is what tells the formats apart.
    Store({testsupport::ChooseFile(path)});

    form_->SampleRate->setCurrentIndex(5);
    testsupport::EditRecording(*form_, [&](capture::Recording& r) {
        r.TriggerPos = 12;
        r.Samples.fill(0);
    });
    Load({testsupport::ChooseFile(path)});
    QCOMPARE(form_->SampleRate->currentIndex(), 14);
    // Unlike in a sampling file, where -256 comes back as 65280, the sign survives in all three
    // formats.
    QCOMPARE(form_->Capture.TriggerPos(), -256);
    QVERIFY(form_->Capture.Samples() == samples);
}

void SamplingDialogsTest::overwriteAsksFirst()
{
    const QString path = dir_.filePath(QStringLiteral("existing.dat"));
    // Longer than the 2003 bytes written over it, so an old tail left behind would break the
    // comparison at the end.
    QVERIFY(WriteFile(path, QByteArray(4000, 'o')));
    testsupport::EditRecording(*form_, [&](capture::Recording& r) { r.Samples = Pattern(19); });
    BoxSeen asked;
    Store({testsupport::ChooseFile(path), testsupport::ReadBox(asked, QMessageBox::Yes)});
    QVERIFY(asked.shown);
    // The rate and trigger bytes are 0 because the new window's values were left alone; the
    // samples are the one thing edited.
    QCOMPARE(ReadFile(path), Layout(0, 0, 0, Pattern(19)));
}

QTEST_MAIN(SamplingDialogsTest)
#include "test_samplingdialogs.moc"
