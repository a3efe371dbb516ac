// SPDX-License-Identifier: GPL-3.0-or-later
// The decoder window's runs and files: CSV export, a newer capture winning over a slow decode of
// an older one, and a real acquisition decoded again.
#include "tests/support/DeviceWindow.h"
#include "tests/support/TestCaptures.h"
#include "tests/window/DecoderWindowFixture.h"

#include "decode/DecoderCatalog.h"
#include "decode/DecoderClient.h"
#include "window/AnnotationFinder.h"
#include "window/AnnotationStrip.h"
#include "window/DecoderPanel.h"
#include "window/DecoderSettings.h"
#include "window/DecoderWindow.h"
#include "window/PaintBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <csignal>
#include <future>
#include <map>

#include <unistd.h>

namespace {

// A child of this process that runs quelvarin-decoder and has used a tenth of a second of processor
// time since the last look (it is decoding), or 0.
pid_t BusyDecoderProcess()
{
    static std::map<pid_t, long long> seen;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        const pid_t pid = pid_t(entry.toInt());
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // "pid (command) state ppid ...": utime and stime are fields 14 and 15.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (!line.contains("(quelvarin-decod") || fields.size() < 13 || fields[1].toInt() != ::getpid())
            continue;
        const long long ticks = fields[11].toLongLong() + fields[12].toLongLong();
        const auto before = seen.find(pid);
        if (before != seen.end() && ticks > before->second + 10)
            return pid;
        if (before == seen.end())
            seen[pid] = ticks;
    }
    return 0;
}

} // namespace

class DecoderWindowRunsTest : public testsupport::DecoderWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareProcess(); }
    void init() { OpenMainWindow(); }
    void cleanup()
    {
        CloseMainWindow();
        qputenv("QUELVARIN_DECODER", decoderProgram_);
    }

    void storesTheTableAsCsv();
    void newCaptureDuringSlowDecodeNeverShowsTheOld();
    void acquisitionDecodesAgain();
    void decoderThatDiesShowsOneLineAndStartsAfresh();
    void failedStartShowsInTheList();

private:
    // Points the next decoder process at program for the rest of the test.
    void UseDecoderProgram(const QByteArray& program);
    QByteArray decoderProgram_ = qgetenv("QUELVARIN_DECODER");
};

void DecoderWindowRunsTest::UseDecoderProgram(const QByteArray& program)
{
    qputenv("QUELVARIN_DECODER", program);
}

void DecoderWindowRunsTest::storesTheTableAsCsv()
{
    window::DecoderPanel* panel = OpenPanel();
    QVERIFY(testsupport::WaitForResult(panel, [&] { panel->SetConfig({testsupport::DemoUart()}); }));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bytes.csv"));
    panel->Finder->StoreCsv(path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), testsupport::ShownRows(*panel) + 1);
    QCOMPARE(lines[0], QStringLiteral("Dekoder,Zeile,Start,Ende,Start (µs nach Trigger),Ende (µs nach Trigger),Text"));
    QVERIFY(lines.contains(QStringLiteral("uart,RX,110,190,110,190,G")));
    QVERIFY(lines.contains(QStringLiteral("uart,RX,1010,1090,1010,1090,\",\""))); // the comma is quoted
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("bytes.csv")});

    // A folder that does not exist: the error shows and nothing is written.
    const auto message = testsupport::CaptureNextMessage();
    panel->Finder->StoreCsv(dir.filePath(QStringLiteral("missing/bytes.csv")));
    QVERIFY(!message->isEmpty());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("missing"))));
}

void DecoderWindowRunsTest::newCaptureDuringSlowDecodeNeverShowsTheOld()
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> slowBegun;
    std::atomic<int> runs{0};
    decode::DecoderClient client; // the panel's thread only, and it outlives the panel
    // The first run is slow and does not look at its cancel flag, as a decoder in Python would not.
    window::DecoderPanel panel(form_->Capture, TForm1::DigitalAreaLeft, nullptr,
                               [&](const decode::DecodeConfig& config, const capture::SampleArray& samples,
                                   int rateIndex, const std::atomic<bool>*) {
                                   if (runs++ == 0) {
                                       slowBegun.set_value();
                                       released.wait();
                                   }
                                   return client.Run(config, samples, rateIndex, nullptr);
                               });
    QSignalSpy shown(&panel, &window::DecoderPanel::ResultShown);
    panel.SetConfig({testsupport::DemoUart()});
    QVERIFY(slowBegun.get_future().wait_for(std::chrono::seconds(20)) == std::future_status::ready);

    // The new capture: the same text 300 samples later.
    capture::SampleArray later;
    later.fill(1);
    const capture::SampleArray demo = testsupport::DemoCapture();
    std::copy(demo.begin(), demo.end() - 300, later.begin() + 300);
    NewCapture(later);
    release.set_value();

    QVERIFY(shown.wait(20000));
    QCOMPARE(shown.count(), 1);
    QCOMPARE(testsupport::Cell(panel, testsupport::RowOfText(panel, QStringLiteral("G")), 2), QStringLiteral("410"));
    QCOMPARE(runs.load(), 2);
}

void DecoderWindowRunsTest::acquisitionDecodesAgain()
{
    form_.reset(); // the device's window stands alone
    sim::DeviceOptions options;
    options.Source = sim::Pattern::I2c;
    testsupport::DeviceWindow device(options);
    TForm1& form = device.Form();
    form.Dekoder->click();
    window::DecoderPanel* panel = form.DecoderWindow()->Decoders;
    QTRY_VERIFY_WITH_TIMEOUT(panel->HasDecoderList(), 20000);
    QVERIFY(testsupport::WaitForResult(panel, [&] {
        panel->SetConfig({{{{QStringLiteral("i2c"), {{QStringLiteral("scl"), 0}, {QStringLiteral("sda"), 1}}, {}}}}});
    }));
    QCOMPARE(testsupport::ShownRows(*panel), 0); // nothing captured yet

    QSignalSpy shown(panel, &window::DecoderPanel::ResultShown);
    QVERIFY(device.Acquire());
    QVERIFY(shown.count() > 0 || shown.wait(20000));
    QVERIFY(testsupport::RowOfText(*panel, QStringLiteral("Address write: 50")) >= 0);
    QVERIFY(testsupport::RowOfText(*panel, QStringLiteral("Data read: 78")) >= 0);
}

void DecoderWindowRunsTest::decoderThatDiesShowsOneLineAndStartsAfresh()
{
    window::DecoderPanel* panel = OpenPanel();
    QVERIFY(panel);
    capture::SampleArray edge;
    edge.fill(1);
    std::fill(edge.begin() + 1000, edge.end(), std::uint8_t(0));
    NewCapture(edge);
    form_->SampleRate->setCurrentIndex(9); // 1 ms: CAN's default 1 Mbit/s never finishes a bit
    const decode::DecoderStack can{{{QStringLiteral("can"), {{QStringLiteral("can_rx"), 0}}, {}}}};
    QSignalSpy shown(panel, &window::DecoderPanel::ResultShown);
    panel->SetConfig({can});
    // Once the decoder process is busy with it, it dies as a crashing interpreter would.
    pid_t decoder = 0;
    QTRY_VERIFY_WITH_TIMEOUT((decoder = BusyDecoderProcess()) > 0, 20000);
    QCOMPARE(::kill(decoder, SIGKILL), 0);
    QVERIFY(shown.count() > 0 || shown.wait(30000));
    const auto& boxes = panel->Strip->Boxes();
    QCOMPARE(boxes.size(), 1u);
    QVERIFY(boxes[0].error);
    QCOMPARE(boxes[0].text, QStringLiteral("Dekoder beendet sich unerwartet – neu gestartet"));
    QCOMPARE(panel->Strip->Rows()[std::size_t(boxes[0].row)].label, QStringLiteral("can"));

    // The next decode has a fresh process and its annotations.
    form_->SampleRate->setCurrentIndex(0);
    QVERIFY(testsupport::WaitForResult(panel, [&] {
        NewCapture(testsupport::DemoCapture());
        panel->SetConfig({testsupport::DemoUart()});
    }));
    QTRY_COMPARE_WITH_TIMEOUT(testsupport::TableTexts(*panel, QStringLiteral("rx-data")),
                              QStringLiteral("Guten Tag, Welt!"), 20000);
    QVERIFY(panel->Result().errors.empty());
}

void DecoderWindowRunsTest::failedStartShowsInTheList()
{
    UseDecoderProgram("/nonexistent/quelvarin-decoder");
    form_->Dekoder->click();
    window::DecoderPanel* panel = form_->DecoderWindow()->Decoders;
    QTRY_COMPARE_WITH_TIMEOUT(panel->Available->item(0)->text(),
                              QStringLiteral("Dekoder nicht verfügbar: /nonexistent/quelvarin-decoder fehlt"), 20000);
    QCOMPARE(panel->Available->count(), 1);
    QVERIFY(!panel->HasDecoderList());
    QVERIFY(!panel->AddButton->isEnabled());
}

QTEST_MAIN(DecoderWindowRunsTest)
#include "test_decoderwindow_runs.moc"
