// The "Dekoder" button, the decoder window over the main window's capture: choosing decoders,
// the strip in the digital area's columns, the table's double-click, CSV export, and that a newer
// capture always wins over a slow decode of an older one.
#include "tests/support/DeviceWindow.h"
#include "tests/support/PromptAnswer.h"
#include "tests/support/TestCaptures.h"
#include "window/Unit1.h"

#include "decode/Library.h"
#include "platform/PaintBox.h"
#include "sim/Answer.h"
#include "window/AnnotationStrip.h"
#include "window/DecoderPanel.h"
#include "window/DecoderSettings.h"
#include "window/DecoderWindow.h"

#include <QApplication>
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
#include <memory>

namespace {

capture::SampleArray Demo()
{
    return sim::TriggeredCapture(sim::SourceFor(sim::Pattern::Demo, 0), sim::TriggerSearchSamples, 0).Samples;
}

decode::DecoderStack Uart()
{
    return {{{QStringLiteral("uart"),
              {{QStringLiteral("rx"), 0}},
              {{QStringLiteral("baudrate"), 100000}, {QStringLiteral("format"), QStringLiteral("ascii")}}}}};
}

// The table's text column, for the rows of one annotation class.
QString TableTexts(const window::DecoderPanel& panel, const QString& classId)
{
    QString texts;
    for (int row = 0; row < panel.Table->rowCount(); ++row) {
        const decode::Annotation& a = panel.Result().annotations[std::size_t(row)];
        if (decode::FindDecoder(a.decoder)->annotationClasses.value(a.annotationClass) == classId)
            texts += panel.Table->item(row, 6)->text();
    }
    return texts;
}

int RowOfText(const window::DecoderPanel& panel, const QString& text)
{
    for (int row = 0; row < panel.Table->rowCount(); ++row)
        if (panel.Table->item(row, 6)->text() == text)
            return row;
    return -1;
}

} // namespace

class DecoderWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void buttonOpensOneWindowAndStartsTheLibrary();
    void chooseDecoderChannelAndOptions();
    void stripFollowsViewAndZoom();
    void doubleClickShowsTheAnnotation_data();
    void doubleClickShowsTheAnnotation();
    void rateChangeDecodesAgain();
    void missingChannelShowsItsMessage();
    void stackAndRemove();
    void storesTheTableAsCsv();
    void newCaptureDuringSlowDecodeNeverShowsTheOld();
    void acquisitionDecodesAgain();

private:
    window::DecoderPanel* OpenPanel();
    void NewCapture(const capture::SampleArray& samples);
    static bool WaitForResult(window::DecoderPanel* panel, const std::function<void()>& change);

    QTemporaryDir config_;
    std::unique_ptr<TForm1> form_;
};

void DecoderWindowTest::initTestCase()
{
    QApplication::setApplicationDisplayName(QStringLiteral("Quelvarin"));
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
}

void DecoderWindowTest::init()
{
    testsupport::AcceptPrompt(QStringLiteral("COM99:19200,N,8,1"));
    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    form_->SampleRate->setCurrentIndex(0);
    NewCapture(Demo());
}

void DecoderWindowTest::cleanup()
{
    form_.reset();
}

void DecoderWindowTest::NewCapture(const capture::SampleArray& samples)
{
    // What taking over an acquisition does.
    form_->Capture.Samples = samples;
    emit form_->CaptureReplaced();
    form_->DrawCapture(form_->Capture.ViewStart, form_->Capture.ViewEnd);
}

window::DecoderPanel* DecoderWindowTest::OpenPanel()
{
    form_->Dekoder->click();
    if (!form_->DecoderWindow())
        return nullptr;
    window::DecoderPanel* panel = form_->DecoderWindow()->Decoders;
    QSignalSpy listed(panel, &window::DecoderPanel::DecodersListed);
    if (!panel->HasDecoderList() && !listed.wait(20000))
        return nullptr;
    return panel;
}

bool DecoderWindowTest::WaitForResult(window::DecoderPanel* panel, const std::function<void()>& change)
{
    QSignalSpy shown(panel, &window::DecoderPanel::ResultShown);
    change();
    return shown.count() > 0 || shown.wait(20000);
}

void DecoderWindowTest::buttonOpensOneWindowAndStartsTheLibrary()
{
    QToolButton* button = form_->Dekoder;
    QCOMPARE(button->text(), QStringLiteral("Dekoder"));
    QVERIFY(button->font().bold());
    QVERIFY(button->autoRaise());
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    QCOMPARE(button->parentWidget(), form_->ButtonPanel);
    QVERIFY(button->geometry().left() > form_->ZoomX4->geometry().right());
    QVERIFY(form_->ButtonPanel->rect().contains(button->geometry()));
    QVERIFY(!decode::LibraryStarted()); // the window's start does not load the decoders

    // The decoders load off the window's thread: the window is there before they are.
    form_->Dekoder->click();
    QVERIFY(form_->DecoderWindow()->isVisible());
    QVERIFY(!form_->DecoderWindow()->Decoders->HasDecoderList());
    QVERIFY(!form_->DecoderWindow()->Decoders->AddButton->isEnabled());
    QVERIFY(OpenPanel());
    window::DecoderWindow* opened = form_->DecoderWindow();
    QVERIFY(decode::LibraryStarted());
    QCOMPARE(opened->windowTitle(), QStringLiteral("Protokolldekoder"));
    QVERIFY(opened->isWindow() && opened->isVisible() && !opened->isModal());
    QCOMPARE(opened->Parts->indexOf(opened->Decoders), 0);
    opened->hide();
    form_->Dekoder->click();
    QCOMPARE(form_->DecoderWindow(), opened);
    QVERIFY(opened->isVisible());
}

void DecoderWindowTest::chooseDecoderChannelAndOptions()
{
    window::DecoderPanel* panel = OpenPanel();
    QTest::keyClicks(panel->Filter, QStringLiteral("UART"));
    int shown = 0;
    for (int i = 0; i < panel->Available->count(); ++i)
        if (!panel->Available->item(i)->isHidden()) {
            ++shown;
            QVERIFY(panel->Available->item(i)->text().contains(QStringLiteral("uart"), Qt::CaseInsensitive));
        }
    QVERIFY(shown >= 1 && shown < 10);
    const auto uart = panel->Available->findItems(QStringLiteral("uart "), Qt::MatchStartsWith);
    QCOMPARE(uart.size(), 1);
    panel->Available->setCurrentItem(uart[0]);
    QVERIFY(panel->AddButton->isEnabled());
    QVERIFY(WaitForResult(panel, [&] { panel->AddButton->click(); }));
    QCOMPARE(panel->Layers->count(), 1);

    auto* rx = panel->Settings->findChild<QComboBox*>(QStringLiteral("channel-rx"));
    auto* baud = panel->Settings->findChild<QLineEdit*>(QStringLiteral("option-baudrate"));
    auto* format = panel->Settings->findChild<QComboBox*>(QStringLiteral("option-format"));
    QVERIFY(rx && baud && format);
    QCOMPARE(rx->count(), 9); // none, CH 0 .. CH 7
    QCOMPARE(rx->currentText(), QStringLiteral("keiner"));
    QCOMPARE(baud->text(), QStringLiteral("115200")); // the decoder's default
    QVERIFY(WaitForResult(panel, [&] { rx->setCurrentIndex(rx->findText(QStringLiteral("CH 0"))); }));
    QVERIFY(WaitForResult(panel, [&] { format->setCurrentIndex(format->findText(QStringLiteral("ascii"))); }));
    QVERIFY(WaitForResult(panel, [&] {
        baud->setText(QStringLiteral("100000"));
        emit baud->editingFinished();
    }));
    QCOMPARE(TableTexts(*panel, QStringLiteral("rx-data")), QStringLiteral("Guten Tag, Welt!"));
    const int g = RowOfText(*panel, QStringLiteral("G"));
    QVERIFY(g >= 0);
    const QStringList expected{"uart", "RX", "110", "190", "110", "190", "G"};
    for (int column = 0; column < expected.size(); ++column)
        QCOMPARE(panel->Table->item(g, column)->text(), expected[column]);
    QCOMPARE(panel->Table->horizontalHeaderItem(4)->text(), QStringLiteral("Start (µs)"));
}

void DecoderWindowTest::stripFollowsViewAndZoom()
{
    window::DecoderPanel* panel = OpenPanel();
    QVERIFY(WaitForResult(panel, [&] { panel->SetConfig({Uart()}); }));
    QCOMPARE(panel->Strip->width() - window::AnnotationStrip::LabelWidth, form_->PaintBox1->width());
    // Each case: view start, zoom, then where the 'G' byte (samples 110..190) must be.
    struct Case {
        int viewStart;
        bool zoom;
        int left, right;
    };
    for (const Case& c :
         {Case{0, false, 330, 570}, Case{100, false, 30, 270}, Case{100, true, 120, 1080}, Case{150, true, 0, 480}}) {
        if (form_->ZoomX4->isChecked() != c.zoom)
            form_->ZoomX4->click();
        form_->ScrollBar1->setValue(c.viewStart);
        const auto& boxes = panel->Strip->Boxes();
        const auto g =
            std::find_if(boxes.begin(), boxes.end(), [](const decode::StripBox& b) { return b.text == u"G"; });
        QVERIFY2(g != boxes.end(), qPrintable(QString::number(c.viewStart)));
        QCOMPARE(g->left, c.left);
        QCOMPARE(g->right, c.right);
        QCOMPARE(panel->Strip->Rows()[std::size_t(g->row)].label, QStringLiteral("uart: RX"));
    }
}

void DecoderWindowTest::doubleClickShowsTheAnnotation_data()
{
    QTest::addColumn<bool>("zoom");
    QTest::addColumn<int>("viewStart");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expectedStart");
    QTest::addColumn<int>("marker1X");
    QTest::addColumn<int>("marker2X");
    QTest::addColumn<QString>("deltaTime");
    // '!' lies at 1610..1690: the view moves as far as the scroll range goes.
    QTest::newRow("scrolls to the end") << false << 0 << "!" << 1552 << 174 << 414 << QStringLiteral("80 µs");
    // 'G' at 110..190 is in a view from 100: the view stays.
    QTest::newRow("in view") << false << 100 << "G" << 100 << 30 << 270 << QStringLiteral("80 µs");
    // Zoomed, the view 650..761 holds the start of 'T' (710..790) but not its end, which clamps.
    QTest::newRow("end clamps") << true << 650 << "T" << 650 << 720 << 1343 << QStringLiteral("52 µs");
}

void DecoderWindowTest::doubleClickShowsTheAnnotation()
{
    QFETCH(bool, zoom);
    QFETCH(int, viewStart);
    QFETCH(QString, text);
    window::DecoderPanel* panel = OpenPanel();
    QVERIFY(WaitForResult(panel, [&] { panel->SetConfig({Uart()}); }));
    if (zoom)
        form_->ZoomX4->click();
    form_->ScrollBar1->setValue(viewStart);
    QVERIFY(QTest::qWaitForWindowExposed(form_->DecoderWindow()));

    const int row = RowOfText(*panel, text);
    QVERIFY(row >= 0);
    panel->Table->scrollToItem(panel->Table->item(row, 0));
    QCoreApplication::sendPostedEvents(); // lets the table lay itself out and scroll
    const QRect cell = panel->Table->visualItemRect(panel->Table->item(row, 0));
    QTest::mouseClick(panel->Table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(panel->Table->viewport(), Qt::LeftButton, {}, cell.center());

    QTEST(form_->Capture.ViewStart, "expectedStart");
    QCOMPARE(form_->ScrollBar1->value(), form_->Capture.ViewStart);
    QTEST(form_->Capture.Marker1X, "marker1X");
    QTEST(form_->Capture.Marker2X, "marker2X");
    QTEST(form_->DeltaTime->text(), "deltaTime");
}

void DecoderWindowTest::rateChangeDecodesAgain()
{
    window::DecoderPanel* panel = OpenPanel();
    decode::DecoderStack spi{{{QStringLiteral("spi"),
                               {{QStringLiteral("clk"), 3}, {QStringLiteral("mosi"), 4}, {QStringLiteral("cs"), 5}},
                               {}}}};
    QVERIFY(WaitForResult(panel, [&] { panel->SetConfig({spi}); }));
    QVERIFY(WaitForResult(panel, [&] { form_->SampleRate->setCurrentIndex(13); })); // 16 ms
    QCOMPARE(panel->Table->horizontalHeaderItem(4)->text(), QStringLiteral("Start (ms)"));
    const int row = RowOfText(*panel, QStringLiteral("A5"));
    QVERIFY(row >= 0);
    QCOMPARE(panel->Table->item(row, 2)->text(), QStringLiteral("208"));
    QCOMPARE(panel->Table->item(row, 4)->text(), QString::number(208 * 16));
}

void DecoderWindowTest::missingChannelShowsItsMessage()
{
    window::DecoderPanel* panel = OpenPanel();
    QVERIFY(WaitForResult(panel, [&] {
        panel->SetConfig({{{{QStringLiteral("i2c"), {{QStringLiteral("scl"), 0}}, {}}}}});
    }));
    QCOMPARE(panel->Table->rowCount(), 0);
    const auto& boxes = panel->Strip->Boxes();
    QCOMPARE(boxes.size(), 1u);
    QVERIFY(boxes[0].error);
    QCOMPARE(boxes[0].text, QStringLiteral("Kanal fehlt: sda"));
    QCOMPARE(panel->Strip->Rows()[std::size_t(boxes[0].row)].label, QStringLiteral("i2c"));
}

void DecoderWindowTest::stackAndRemove()
{
    window::DecoderPanel* panel = OpenPanel();
    decode::DecoderStack spi{{{QStringLiteral("spi"),
                               {{QStringLiteral("clk"), 3}, {QStringLiteral("mosi"), 4}, {QStringLiteral("cs"), 5}},
                               {}}}};
    QVERIFY(WaitForResult(panel, [&] { panel->SetConfig({spi, Uart()}); }));
    panel->Layers->setCurrentRow(0); // spi
    panel->Available->setCurrentItem(panel->Available->findItems(QStringLiteral("spiflash "), Qt::MatchStartsWith)[0]);
    QVERIFY(panel->StackButton->isEnabled());
    QVERIFY(!panel->AddButton->isEnabled()); // it reads no samples
    QVERIFY(WaitForResult(panel, [&] { panel->StackButton->click(); }));
    QCOMPARE(panel->Config()[0].layers.size(), 2u);
    QCOMPARE(panel->Config()[0].layers[1].id, QStringLiteral("spiflash"));
    QVERIFY(std::any_of(panel->Result().annotations.begin(), panel->Result().annotations.end(),
                        [](const decode::Annotation& a) { return a.decoder == u"spiflash"; }));

    panel->Layers->setCurrentRow(2); // uart: spiflash does not read what it writes
    QVERIFY(!panel->StackButton->isEnabled());

    panel->Layers->setCurrentRow(0); // spi, and spiflash on it, go
    QVERIFY(WaitForResult(panel, [&] { panel->RemoveButton->click(); }));
    QCOMPARE(panel->Config().size(), 1u);
    QCOMPARE(panel->Config()[0].layers[0].id, QStringLiteral("uart"));
    QCOMPARE(panel->Layers->count(), 1);
    QCOMPARE(TableTexts(*panel, QStringLiteral("rx-data")), QStringLiteral("Guten Tag, Welt!"));
}

void DecoderWindowTest::storesTheTableAsCsv()
{
    window::DecoderPanel* panel = OpenPanel();
    QVERIFY(WaitForResult(panel, [&] { panel->SetConfig({Uart()}); }));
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

void DecoderWindowTest::newCaptureDuringSlowDecodeNeverShowsTheOld()
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> slowBegun;
    std::atomic<int> runs{0};
    // The first run is slow and does not look at its cancel flag, as a decoder in Python would not.
    window::DecoderPanel panel(form_.get(), nullptr,
                               [&](const decode::DecodeConfig& config, const capture::SampleArray& samples,
                                   int rateIndex, const std::atomic<bool>*) {
                                   if (runs++ == 0) {
                                       slowBegun.set_value();
                                       released.wait();
                                   }
                                   return decode::RunDecoders(config, samples, rateIndex, nullptr);
                               });
    QSignalSpy shown(&panel, &window::DecoderPanel::ResultShown);
    panel.SetConfig({Uart()});
    QVERIFY(slowBegun.get_future().wait_for(std::chrono::seconds(20)) == std::future_status::ready);

    // The new capture: the same text 300 samples later.
    capture::SampleArray later;
    later.fill(1);
    const capture::SampleArray demo = Demo();
    std::copy(demo.begin(), demo.end() - 300, later.begin() + 300);
    NewCapture(later);
    release.set_value();

    QVERIFY(shown.wait(20000));
    QCOMPARE(shown.count(), 1);
    QCOMPARE(panel.Table->item(RowOfText(panel, QStringLiteral("G")), 2)->text(), QStringLiteral("410"));
    QCOMPARE(runs.load(), 2);
}

void DecoderWindowTest::acquisitionDecodesAgain()
{
    form_.reset(); // the device's window stands alone
    sim::DeviceOptions options;
    options.Source = sim::Pattern::I2c;
    testsupport::DeviceWindow device(options);
    TForm1& form = device.Form();
    form.Dekoder->click();
    window::DecoderPanel* panel = form.DecoderWindow()->Decoders;
    QTRY_VERIFY_WITH_TIMEOUT(panel->HasDecoderList(), 20000);
    QVERIFY(WaitForResult(panel, [&] {
        panel->SetConfig({{{{QStringLiteral("i2c"), {{QStringLiteral("scl"), 0}, {QStringLiteral("sda"), 1}}, {}}}}});
    }));
    QCOMPARE(panel->Table->rowCount(), 0); // nothing captured yet

    QSignalSpy shown(panel, &window::DecoderPanel::ResultShown);
    QVERIFY(device.Acquire());
    QVERIFY(shown.count() > 0 || shown.wait(20000));
    QVERIFY(RowOfText(*panel, QStringLiteral("Address write: 50")) >= 0);
    QVERIFY(RowOfText(*panel, QStringLiteral("Data read: 78")) >= 0);
}

QTEST_MAIN(DecoderWindowTest)
#include "test_decoderwindow.moc"
