// SPDX-License-Identifier: GPL-3.0-or-later
// The decoder window's runs and files: CSV export, a newer capture winning over a slow decode of
// an older one, and a real acquisition decoded again.
#include "tests/support/DeviceWindow.h"
#include "tests/support/TestCaptures.h"
#include "tests/window/DecoderWindowFixture.h"

#include "decode/DecoderCatalog.h"
#include "decode/DecoderClient.h"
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

#include <future>

class DecoderWindowRunsTest : public testsupport::DecoderWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareProcess(); }
    void init() { OpenMainWindow(); }
    void cleanup() { CloseMainWindow(); }

    void storesTheTableAsCsv();
    void newCaptureDuringSlowDecodeNeverShowsTheOld();
    void acquisitionDecodesAgain();
};

void DecoderWindowRunsTest::storesTheTableAsCsv()
{
    window::DecoderPanel* panel = OpenPanel();
    QVERIFY(testsupport::WaitForResult(panel, [&] { panel->SetConfig({testsupport::DemoUart()}); }));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bytes.csv"));
    panel->StoreCsv(path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), panel->Table->rowCount() + 1);
    QCOMPARE(lines[0], QStringLiteral("Startsample,Endsample,Startzeit (µs),Endzeit (µs),Dekoder,Zeile,Text"));
    QVERIFY(lines.contains(QStringLiteral("110,190,110,190,uart,RX,G")));
    QVERIFY(lines.contains(QStringLiteral("1010,1090,1010,1090,uart,RX,\",\""))); // the comma is quoted
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("bytes.csv")});

    // A folder that does not exist: the error shows and nothing is written.
    const auto message = testsupport::CaptureNextMessage();
    panel->StoreCsv(dir.filePath(QStringLiteral("missing/bytes.csv")));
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
    QCOMPARE(panel.Table->item(testsupport::RowOfText(panel, QStringLiteral("G")), 2)->text(), QStringLiteral("410"));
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
    QCOMPARE(panel->Table->rowCount(), 0); // nothing captured yet

    QSignalSpy shown(panel, &window::DecoderPanel::ResultShown);
    QVERIFY(device.Acquire());
    QVERIFY(shown.count() > 0 || shown.wait(20000));
    QVERIFY(testsupport::RowOfText(*panel, QStringLiteral("Address write: 50")) >= 0);
    QVERIFY(testsupport::RowOfText(*panel, QStringLiteral("Data read: 78")) >= 0);
}

QTEST_MAIN(DecoderWindowRunsTest)
#include "test_decoderwindow_runs.moc"
