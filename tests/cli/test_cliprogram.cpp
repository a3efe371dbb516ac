// SPDX-License-Identifier: GPL-3.0-or-later
// quelvarin-cli as a child process against the simulated device on a published pseudo-terminal:
// each format read back, and every failure with its exit code and its one line.
#include "capture/FileStore.h"
#include "capture/SamplingFile.h"
#include "interchange/CsvExport.h"
#include "interchange/VcdExport.h"
#include "sim/Answer.h"
#include "sim/Device.h"
#include "sim/PortLink.h"
#include "tests/decode/Reference.h"
#include "tests/support/Wait.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

// Runs the command-line program as a child process and checks its exit code, its standard error,
// and the files or tables it produces. init() gives a test its own folder and a simulated device
// published as COM6; a test that needs another device calls Publish() again before it starts the
// program. Run() waits for the child to end, while Start() leaves it running for tests that signal
// it, change the port under it or read its standard output. Expected contents come from calling
// the simulator and the export writers directly in the test process, with the same rate index and
// trigger position.
class CliProgramTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void captureToSamplingFile();
    void captureToExport_data();
    void captureToExport();
    void requestCarriesRateAndMask();
    void silentDeviceTimesOut();
    void interruptAbandons();
    void incompleteAnswerIsWrittenAndFails();
    void missingPort();
    void waitForPortTakesADeviceThatComesLater();
    void waitForPortGivesUp();
    void convertReadsSamplingFile();
    void convertReadsExports_data();
    void convertReadsExports();
    void convertRefusesBadInput_data();
    void convertRefusesBadInput();
    void measurePrintsTable();
    void decodeMatchesReference_data();
    void decodeMatchesReference();
    void decodeFaults();
    void portsListsPublishedLink();
    void badUsage();

private:
    // What is left of a finished run. The default of -1 stands for a run without an exit code of
    // its own, so it cannot equal an expected code such as 0, 1 or 2.
    struct Outcome {
        int exitCode = -1;
        QString errors;
    };
    void Publish(const sim::DeviceOptions& options);
    std::unique_ptr<QProcess> Start(const QStringList& arguments);
    Outcome Run(const QStringList& arguments);
    QString Path(const QString& name) const { return files_->filePath(name); }

    // Lives as long as the test object, so the configuration folder put in the environment stays
    // valid across tests.
    QTemporaryDir config_;
    std::unique_ptr<QTemporaryDir> files_; // new for every test
    // Declared before link_, so that on destruction the link goes first and the device it leads to
    // goes after it.
    std::unique_ptr<sim::Device> device_;
    std::unique_ptr<sim::PortLink> link_;
};

namespace {

// Upper limit for a single wait, in milliseconds. It must stay well above the 1 s limits some
// tests hand to the program, or the test would give up before the program does.
constexpr int WaitMs = 10000;

// The VCD without its $date section, which differs from run to run.
QByteArray WithoutDate(QByteArray vcd)
{
    // Both searches can fail and then give -1; the text is returned unchanged in that case. With
    // "$date" at 0 and its "$end" at 20, the call removes 20 + 4 - 0 = 24 bytes, the closing word
    // included.
    const qsizetype start = vcd.indexOf("$date");
    const qsizetype end = vcd.indexOf("$end", start);
    if (start >= 0 && end > start)
        vcd.remove(start, end + 4 - start);
    return vcd;
}

// Reads a whole file. One that cannot be opened gives the same empty array as an empty one, so
// tests that expect no file ask QFile::exists() instead.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test calls this before each test function, and again for each data row, so files from one row
// are not there for the next.
void CliProgramTest::init()
{
    files_ = std::make_unique<QTemporaryDir>();
    QVERIFY(config_.isValid() && files_->isValid());
    Publish({});
}

// Runs after each test function or row. Two tests also call it themselves to start without a
// device; the second call then finds null pointers, on which reset() does nothing.
void CliProgramTest::cleanup()
{
    link_.reset();
    device_.reset();
}

// Replaces the device and its link, so a test can call it after init() to get a device with other
// options.
void CliProgramTest::Publish(const sim::DeviceOptions& options)
{
    // The old link has to go before the device it points to. Leaving this to the assignment below
    // would also build the new COM6 link while the old one still existed.
    link_.reset();
    device_ = std::make_unique<sim::Device>(options);
    QVERIFY(device_->IsOpen());
    // Set in this process before any child starts, because QProcess passes the parent's
    // environment on and the program then sees the same configuration folder as the test.
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    link_ = std::make_unique<sim::PortLink>(QStringLiteral("COM6"), device_->SlavePath());
    QCOMPARE(link_->Result(), sim::PortLink::Outcome::Published);
}

// Returns without waiting for the child. The caller owns the process and must keep the pointer for
// as long as the child is to run, since destroying a running QProcess kills it.
std::unique_ptr<QProcess> CliProgramTest::Start(const QStringList& arguments)
{
    auto process = std::make_unique<QProcess>();
    process->start(QStringLiteral(QUELVARIN_CLI), arguments);
    return process;
}

// Starts the program, waits for its end and collects exit code and standard error. Standard output
// is not kept, so tests that need it use Start().
CliProgramTest::Outcome CliProgramTest::Run(const QStringList& arguments)
{
    const auto process = Start(arguments);
    // On a timeout the default outcome is returned and the process object, going out of scope,
    // kills the child.
    if (!process->waitForFinished(WaitMs))
        return {};
    // exitCode() means something only after a normal exit; a child ended by a signal is reported
    // as -1.
    return {process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1,
            QString::fromUtf8(process->readAllStandardError())};
}

// No rate and no mask are given, so this also fixes the defaults: the expected answer is that of
// rate index 0 and mask 0.
void CliProgramTest::captureToSamplingFile()
{
    const Outcome outcome =
        Run({QStringLiteral("capture"), QStringLiteral("--port"), QStringLiteral("COM6:19200,N,8,1"),
             QStringLiteral("-o"), Path(QStringLiteral("run.dat"))});
    QCOMPARE(outcome.exitCode, 0);
    QCOMPARE(outcome.errors, QString()); // not a terminal: no progress line either

    const capture::SamplingFileRead read = capture::ReadSamplingFile(Path(QStringLiteral("run.dat")));
    QVERIFY(!read.error);
    // The simulator builds the same answer here as the device sends for that rate and mask, which
    // gives the expected samples without a stored file.
    const sim::Answer sent = sim::MakeAnswer(0, 0);
    QCOMPARE(read.record.samples, sent.Samples);
    // The trigger word on the wire is 256 higher than the position in the file: a word of 756
    // would be stored as position 500.
    QCOMPARE(read.record.triggerPos, std::uint16_t(sent.TriggerWord - 256));
    QCOMPARE(read.record.rateIndex, std::uint8_t{0});
}

// The output name is the only thing that varies, so the format has to follow from its ending. The
// upper-case VCD row shows that the case of the ending does not matter.
void CliProgramTest::captureToExport_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("vcd") << QStringLiteral("run.VCD");
    QTest::newRow("csv") << QStringLiteral("run.csv");
    QTest::newRow("sigrok session") << QStringLiteral("run.sr");
}

void CliProgramTest::captureToExport()
{
    // The rate is given as text, "20us", and has to arrive as index 4: both the expected samples
    // and the expected export are built with 4.
    QFETCH(QString, name);
    const QString output = Path(name);
    const Outcome outcome = Run({QStringLiteral("capture"), QStringLiteral("--port"), QStringLiteral("COM6"),
                                 QStringLiteral("--rate"), QStringLiteral("20us"), QStringLiteral("-o"), output});
    QCOMPARE(outcome.exitCode, 0);
    const sim::Answer sent = sim::MakeAnswer(4, 0);
    // Signed and wider than the 16-bit file field, as the export writers take the position as a
    // number relative to the first sample.
    const std::int32_t triggerPos = sent.TriggerWord - 256;
    if (name.endsWith(QStringLiteral(".VCD"))) {
        QCOMPARE(WithoutDate(Contents(output)), WithoutDate(interchange::WriteVcd(sent.Samples, triggerPos, 4, {})));
    } else if (name.endsWith(QStringLiteral(".csv"))) {
        QCOMPARE(Contents(output), interchange::WriteCsv(sent.Samples, triggerPos, 4));
    } else {
        // The session's logic data, one byte per sample, as another program unpacks it.
        QProcess unzip;
        // With -p, unzip writes the named member's bytes to its standard output and nothing else,
        // so the output can be compared directly. This row needs unzip on the test host.
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), output, QStringLiteral("logic-1-1")});
        QVERIFY(unzip.waitForFinished(WaitMs));
        const QByteArray logic = unzip.readAllStandardOutput();
        // The length is given explicitly because samples may be zero and must not end the array
        // early.
        QCOMPARE(logic, QByteArray(reinterpret_cast<const char*>(sent.Samples.data()), capture::SampleCount));
    }
}

// Follows the two options down to the bytes the device receives, then checks that the file holds
// the answer to exactly that request.
void CliProgramTest::requestCarriesRateAndMask()
{
    const Outcome outcome = Run({QStringLiteral("capture"), QStringLiteral("--port"), QStringLiteral("COM6"),
                                 QStringLiteral("--rate"), QStringLiteral("Test"), QStringLiteral("--mask"),
                                 QStringLiteral("10000001"), QStringLiteral("-o"), Path(QStringLiteral("t.dat"))});
    QCOMPARE(outcome.exitCode, 0);
    // The request is two bytes, rate index first and mask second: "Test" is index 14, or 0x0e, and
    // the mask 10000001 is 0x81.
    QCOMPARE(device_->Received(), QByteArray("\x0e\x81", 2));
    const capture::SamplingFileRead read = capture::ReadSamplingFile(Path(QStringLiteral("t.dat")));
    QVERIFY(!read.error);
    QCOMPARE(read.record.samples, sim::MakeAnswer(14, 0x81).Samples);
}

// A device that takes the request but never answers must end the capture after the given 1 s, with
// exit code 1 and no output file.
void CliProgramTest::silentDeviceTimesOut()
{
    sim::DeviceOptions silent;
    silent.Silent = true;
    Publish(silent);
    const Outcome outcome =
        Run({QStringLiteral("capture"), QStringLiteral("--port"), QStringLiteral("COM6"), QStringLiteral("--timeout"),
             QStringLiteral("1"), QStringLiteral("-o"), Path(QStringLiteral("never.dat"))});
    QCOMPARE(outcome.exitCode, 1);
    QCOMPARE(outcome.errors, QStringLiteral("quelvarin-cli: no complete answer within 1 s; nothing written\n"));
    QVERIFY(!QFile::exists(Path(QStringLiteral("never.dat"))));
}

void CliProgramTest::interruptAbandons()
{
    sim::DeviceOptions silent;
    silent.Silent = true;
    Publish(silent);
    // Start() rather than Run(), as the signal has to be sent while the child is still waiting for
    // its answer.
    const auto process = Start({QStringLiteral("capture"), QStringLiteral("--port"), QStringLiteral("COM6"),
                                QStringLiteral("-o"), Path(QStringLiteral("never.dat"))});
    QVERIFY(device_->WaitForReceived(2, WaitMs)); // the request is out: the program waits now
    ::kill(static_cast<pid_t>(process->processId()), SIGINT);
    QVERIFY(process->waitForFinished(WaitMs));
    // A normal exit shows that the program handled SIGINT itself. Its code follows the shell
    // convention of 128 plus the signal number: 128 + 2 = 130.
    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(process->exitCode(), 130);
    QCOMPARE(QString::fromUtf8(process->readAllStandardError()),
             QStringLiteral("quelvarin-cli: interrupted; nothing written\n"));
    QVERIFY(!QFile::exists(Path(QStringLiteral("never.dat"))));
}

// An answer that breaks off is a failure with exit code 1 either way; --partial only decides
// whether the samples that did arrive are written.
void CliProgramTest::incompleteAnswerIsWrittenAndFails()
{
    sim::DeviceOptions cut;
    // A full answer has 2 + 2000 = 2002 bytes, so stopping after 1002 leaves the 1000 missing
    // bytes named in both messages.
    cut.StopAfter = 1002; // the trigger word and 1000 samples
    Publish(cut);
    const QString output = Path(QStringLiteral("cut.dat"));
    // Rate index 3 and trigger 7 make this file differ from a capture at rate index 0, so
    // overwriting it would show in the comparison below.
    const QByteArray before = capture::ToByteArray(capture::EncodeSamplingFile(3, 7, {}));
    // StoreFile() returns an error value, so the negation holds when the file was stored.
    QVERIFY(!capture::StoreFile(output, before));

    // Without --partial the earlier file stays as it was.
    const Outcome kept = Run(
        {QStringLiteral("capture"), QStringLiteral("--port"), QStringLiteral("COM6"), QStringLiteral("-o"), output});
    QCOMPARE(kept.exitCode, 1);
    QCOMPARE(kept.errors, QStringLiteral("quelvarin-cli: incomplete answer: 1000 of 2002 bytes missing; nothing "
                                         "written\n"));
    QCOMPARE(Contents(output), before);

    const Outcome outcome = Run({QStringLiteral("capture"), QStringLiteral("--port"), QStringLiteral("COM6"),
                                 QStringLiteral("--partial"), QStringLiteral("-o"), output});
    QCOMPARE(outcome.exitCode, 1);
    QCOMPARE(outcome.errors,
             QStringLiteral("quelvarin-cli: incomplete answer: 1000 of 2002 bytes missing (written as 255)\n"));
    const capture::SamplingFileRead read = capture::ReadSamplingFile(output);
    QVERIFY(!read.error);
    const sim::Answer sent = sim::MakeAnswer(0, 0);
    // Samples 0 to 999 arrived and must match the device; 1000 to 1999 did not and must hold the
    // filler 255.
    for (int i = 0; i < capture::SampleCount; ++i)
        QCOMPARE(read.record.samples[std::size_t(i)], i < 1000 ? sent.Samples[std::size_t(i)] : std::uint8_t{255});
}

// The message repeats the port as the user typed it, settings included, and then adds the device
// path it stands for. Numbering is shifted by one: COM7 is ttyS6.
void CliProgramTest::missingPort()
{
    const Outcome outcome =
        Run({QStringLiteral("capture"), QStringLiteral("--port"), QStringLiteral("COM7:19200,N,8,1"),
             QStringLiteral("-o"), Path(QStringLiteral("none.dat"))});
    QCOMPARE(outcome.exitCode, 1);
    // COM7 is /dev/ttyS6, which no test host has.
    QCOMPARE(outcome.errors,
             QStringLiteral("quelvarin-cli: cannot open port 'COM7:19200,N,8,1': COM7 (/dev/ttyS6): missing\n"));
    QVERIFY(!QFile::exists(Path(QStringLiteral("none.dat"))));
}

// Started before the device: the capture waits for the port, then goes ahead as usual.
void CliProgramTest::waitForPortTakesADeviceThatComesLater()
{
    // Takes away the device init() published, so COM6 does not exist when the program starts.
    cleanup();
    const QString output = Path(QStringLiteral("later.dat"));
    const auto process = Start({QStringLiteral("capture"), QStringLiteral("--port"), QStringLiteral("COM6:19200,N,8,1"),
                                QStringLiteral("--wait-for-port"), QStringLiteral("30"), QStringLiteral("-o"), output});
    QByteArray said;
    // readAllStandardError() hands out each byte once and a line may arrive in pieces, so the
    // pieces are gathered in said before searching.
    const auto waiting = [&] {
        said += process->readAllStandardError();
        return said.contains("waiting for port");
    };
    // The wait also ends when the child has stopped, so a program that fails at once is reported
    // by the comparison below instead of running into the time limit.
    QVERIFY(testsupport::WaitFor([&] { return waiting() || process->state() == QProcess::NotRunning; }, WaitMs));
    QCOMPARE(said, QByteArray("quelvarin-cli: waiting for port 'COM6:19200,N,8,1'\n"));
    // Published only after the waiting message was seen, which proves that the program looked for
    // the port before it was there.
    Publish({});
    QVERIFY(process->waitForFinished(WaitMs));
    QCOMPARE(process->exitCode(), 0);
    // What was read earlier is already consumed, so this checks that nothing more was said once
    // the port appeared.
    QCOMPARE(process->readAllStandardError(), QByteArray());
    const capture::SamplingFileRead read = capture::ReadSamplingFile(output);
    QVERIFY(!read.error);
    QCOMPARE(read.record.samples, sim::MakeAnswer(0, 0).Samples);
}

void CliProgramTest::waitForPortGivesUp()
{
    // Without the device from init() the port stays missing for the whole second the program is
    // told to wait.
    cleanup();
    const Outcome outcome = Run({QStringLiteral("capture"), QStringLiteral("--port"), QStringLiteral("COM6"),
                                 QStringLiteral("--wait-for-port"), QStringLiteral("1"), QStringLiteral("-o"),
                                 Path(QStringLiteral("never.dat"))});
    QCOMPARE(outcome.exitCode, 1);
    // Both lines are expected in this order: the notice when waiting begins, and the failure when
    // the time is up.
    QCOMPARE(outcome.errors, QStringLiteral("quelvarin-cli: waiting for port 'COM6'\n"
                                            "quelvarin-cli: port 'COM6' not usable within 1 s\n"));
    QVERIFY(!QFile::exists(Path(QStringLiteral("never.dat"))));
}

void CliProgramTest::convertReadsSamplingFile()
{
    // Rate index 13 differs from the default 0, so a conversion that dropped the rate stored in
    // the file would be noticed.
    const sim::Answer sent = sim::MakeAnswer(13, 0);
    const QString input = Path(QStringLiteral("in.dat"));
    // The trigger position 300 is set by the test and not taken from the answer, so the converted
    // file can only have it from the input.
    QVERIFY(!capture::StoreFile(input, capture::ToByteArray(capture::EncodeSamplingFile(13, 300, sent.Samples))));
    const Outcome outcome = Run({QStringLiteral("convert"), input, Path(QStringLiteral("out.vcd"))});
    QCOMPARE(outcome.exitCode, 0);
    QCOMPARE(WithoutDate(Contents(Path(QStringLiteral("out.vcd")))),
             WithoutDate(interchange::WriteVcd(sent.Samples, 300, 13, {})));
}

// Each row holds a complete export of the same capture, so both must lead back to one and the same
// sampling file.
void CliProgramTest::convertReadsExports_data()
{
    QTest::addColumn<QByteArray>("content");
    const sim::Answer sent = sim::MakeAnswer(13, 0);
    QTest::newRow("vcd") << interchange::WriteVcd(sent.Samples, 300, 13, {});
    QTest::newRow("csv") << interchange::WriteCsv(sent.Samples, 300, 13);
}

// Whatever the input's name, its content decides how it is read.
void CliProgramTest::convertReadsExports()
{
    QFETCH(QByteArray, content);
    const sim::Answer sent = sim::MakeAnswer(13, 0);
    // The name ends in .vcd for both rows, so in the CSV row ending and content disagree.
    const QString input = Path(QStringLiteral("typed.vcd"));
    QVERIFY(!capture::StoreFile(input, content));
    const QString output = Path(QStringLiteral("back.dat"));
    const Outcome outcome = Run({QStringLiteral("convert"), input, output});
    QCOMPARE(outcome.exitCode, 0);
    // Compared byte for byte, so rate index 13 and trigger position 300 must survive the way
    // through the export as well as the samples.
    QCOMPARE(Contents(output), capture::ToByteArray(capture::EncodeSamplingFile(13, 300, sent.Samples)));
}

// Each row pairs an unusable input with the reason the program must give. The first two are not
// recognised as an export and so get the sampling file's reason.
void CliProgramTest::convertRefusesBadInput_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    QTest::newRow("short file") << QByteArray(100, '\0') << QStringLiteral("file too short");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("file too short");
    // This content is short too, but its opening keyword marks it as VCD, so the reason comes from
    // the VCD reader.
    QTest::newRow("vcd of a bus") << QByteArray("$timescale 1 us $end\n$var wire 8 ! bus $end\n$enddefinitions $end\n")
                                  << QStringLiteral("VCD file holds no capture: malformed content");
    // A capture holds at most 2000 samples; 2001 rows are the smallest number over that limit.
    QTest::newRow("csv of 2001 samples") << "; Abtastrate 1 ms\ntime (ms),CH0\n" + QByteArray("0,1\n").repeated(2001)
                                         << QStringLiteral("CSV file holds no capture: more than 2000 samples");
}

void CliProgramTest::convertRefusesBadInput()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    const QString input = Path(QStringLiteral("short.dat"));
    QVERIFY(!capture::StoreFile(input, content));
    const QString output = Path(QStringLiteral("out.vcd"));
    const Outcome outcome = Run({QStringLiteral("convert"), input, output});
    QCOMPARE(outcome.exitCode, 1);
    QCOMPARE(outcome.errors, QStringLiteral("quelvarin-cli: cannot read '%1': %2\n").arg(input, reason));
    // A refused input must not leave an output file behind, not even an empty one.
    QVERIFY(!QFile::exists(output));

    const Outcome missing = Run({QStringLiteral("convert"), Path(QStringLiteral("absent.dat")), output});
    QCOMPARE(missing.exitCode, 1);
    // Only the end of the message is compared, as the path before it lies in a temporary folder;
    // the full text is printed on failure.
    QVERIFY2(missing.errors.endsWith(QStringLiteral("absent.dat': no such file\n")), qPrintable(missing.errors));
}

void CliProgramTest::measurePrintsTable()
{
    const QString input = Path(QStringLiteral("demo.dat"));
    const sim::Answer sent = sim::MakeAnswer(0, 0);
    QVERIFY(!capture::StoreFile(input, capture::ToByteArray(capture::EncodeSamplingFile(0, 500, sent.Samples))));
    // Start() is used here because the table goes to standard output, which Run() does not return.
    auto process = Start({QStringLiteral("measure"), input, QStringLiteral("--from"), QStringLiteral("100"),
                          QStringLiteral("--to"), QStringLiteral("300")});
    QVERIFY(process->waitForFinished(WaitMs));
    QCOMPARE(process->exitCode(), 0);
    const QStringList lines = QString::fromUtf8(process->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 10); // head, titles, CH 0 .. CH 7
    // Times count from the trigger at sample 500, with 1 µs a sample at rate index 0: 100 - 500 =
    // -400 and 300 - 500 = -200. The sign is the typographic minus, not a hyphen.
    QCOMPARE(lines[0], QStringLiteral("von −400 µs bis −200 µs nach Trigger"));
    QVERIFY(lines[1].startsWith(QStringLiteral("Kanal\tSteigend\tFallend\t")));
    // The demo clock: 10 samples a period, 5 high, 5 low.
    const QStringList clock = lines[3].split(u'\t');
    QCOMPARE(clock.size(), 14);
    QCOMPARE(clock[0], QStringLiteral("CH 1"));
    QCOMPARE(clock.mid(3, 4), (QStringList{QStringLiteral("10 µs"), QStringLiteral("10 µs"), QStringLiteral("10 µs"),
                                           QStringLiteral("100 kHz")}));
    QCOMPARE(clock[7], QStringLiteral("5 µs"));
    QCOMPARE(clock[13], QStringLiteral("50 %"));
}

// The decoder text is passed unchanged both to the reference and to the program; the second column
// picks the one annotation class to compare.
void CliProgramTest::decodeMatchesReference_data()
{
    QTest::addColumn<QString>("decoder");
    QTest::addColumn<QString>("annotations");
    QTest::newRow("uart") << QStringLiteral("uart:rx=CH0:baudrate=100000") << QStringLiteral("uart=rx-data");
    QTest::newRow("spi") << QStringLiteral("spi:clk=CH3:mosi=CH4:cs=CH5") << QStringLiteral("spi=mosi-data");
}

void CliProgramTest::decodeMatchesReference()
{
    QFETCH(QString, decoder);
    QFETCH(QString, annotations);
    // Without the reference program there is nothing to compare with, so the test is skipped
    // rather than failed.
    if (testdecode::ReferenceProgram().isEmpty())
        QSKIP("sigrok-cli is not installed");
    const sim::Answer sent = sim::MakeAnswer(0, 0);
    const QString input = Path(QStringLiteral("demo.dat"));
    QVERIFY(!capture::StoreFile(input, capture::ToByteArray(capture::EncodeSamplingFile(0, 0, sent.Samples))));
    const auto reference = testdecode::ReferenceDecode(sent.Samples, 0, decoder, annotations);
    // An empty reference would match a program that prints nothing, so at least one annotation is
    // required.
    QVERIFY(reference && !reference->empty());

    auto process = Start({QStringLiteral("decode"), input, QStringLiteral("-P"), decoder});
    QVERIFY(process->waitForFinished(WaitMs));
    QCOMPARE(process->exitCode(), 0);
    // "START-END DECODER CLASS: TEXT", kept for the class the reference was asked for.
    const QString wanted = u' ' + annotations.section(u'=', 0, 0) + u' ' + annotations.section(u'=', 1) + u':';
    std::vector<testdecode::ReferenceAnnotation> ours;
    for (const QString& line : QString::fromUtf8(process->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype at = line.indexOf(wanted);
        if (at < 0)
            continue;
        const QStringList span = line.left(at).split(u'-');
        // In "40-120 uart rx-data: 55" the match is at 6 and 14 characters long, so the span is
        // "40-120" and the text starts at 6 + 14 + 1 = 21, after the space.
        ours.push_back({span[0].toLongLong(), span[1].toLongLong(), line.mid(at + wanted.size() + 1)});
    }
    QCOMPARE(ours, *reference);
}

// Two faults with different codes: a known decoder lacking a channel it needs ends with 1, a
// decoder name that does not exist counts as wrong usage and ends with 2.
void CliProgramTest::decodeFaults()
{
    const QString input = Path(QStringLiteral("demo.dat"));
    QVERIFY(!capture::StoreFile(input, capture::ToByteArray(capture::EncodeSamplingFile(0, 0, {}))));
    const Outcome missing = Run({QStringLiteral("decode"), input, QStringLiteral("-P"), QStringLiteral("i2c:sda=CH1")});
    QCOMPARE(missing.exitCode, 1);
    QCOMPARE(missing.errors, QStringLiteral("quelvarin-cli: i2c: missing channel: scl\n"));
    const Outcome unknown =
        Run({QStringLiteral("decode"), input, QStringLiteral("-P"), QStringLiteral("nosuchdecoder")});
    QCOMPARE(unknown.exitCode, 2);
    QCOMPARE(unknown.errors, QStringLiteral("quelvarin-cli: no decoder 'nosuchdecoder' is installed\n"));
}

void CliProgramTest::portsListsPublishedLink()
{
    auto process = Start({QStringLiteral("ports")});
    QVERIFY(process->waitForFinished(WaitMs));
    QCOMPARE(process->exitCode(), 0);
    const QStringList lines = QString::fromUtf8(process->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Looks for one line among all, since the host may list ports of its own. The line names the
    // pseudo-terminal the link leads to.
    QVERIFY2(lines.contains(QStringLiteral("COM6:19200,N,8,1 — link to ") + device_->SlavePath()),
             qPrintable(lines.join(u'\n')));
}

void CliProgramTest::badUsage()
{
    // The option --port stands last and lacks its value, so parsing has to fail with exit code 2
    // and a single line.
    const Outcome outcome = Run({QStringLiteral("capture"), QStringLiteral("--port")});
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY(outcome.errors.startsWith(QStringLiteral("quelvarin-cli: ")));
    QCOMPARE(outcome.errors.count(u'\n'), 1);
    QVERIFY(device_->Received().isEmpty()); // bad usage touches no port
}

QTEST_GUILESS_MAIN(CliProgramTest)
#include "test_cliprogram.moc"
