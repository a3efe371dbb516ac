// SPDX-License-Identifier: GPL-3.0-or-later
// Comparing with a reference in the main window: the picture without comparing is the picture
// without a reference, the marks in each channel's row, the panel's counts, stepping marker 1
// through the differences, and a series that stops at a capture that differs.
#include "capture/CaptureHistory.h"
#include "capture/ViewSpan.h"
#include "tests/support/Captures.h"
#include "tests/support/DeviceWindow.h"
#include "tests/support/ReferencePicture.h"
#include "tests/support/TestCaptures.h"
#include "tests/support/Wait.h"
#include "tests/support/Windows.h"
#include "tests/window/KeptHistory.h"
#include "window/Application.h"
#include "window/ComparePanel.h"
#include "window/HistoryBrowser.h"
#include "window/HistoryModel.h"
#include "window/HistoryWindow.h"
#include "window/PaintBox.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <vector>

namespace {

constexpr QRgb Orange = 0xFFFF8000;

// Sample i with the bits of flips[i] inverted.
capture::SampleArray Flipped(capture::SampleArray samples, const std::vector<std::pair<int, std::uint8_t>>& flips)
{
    for (const auto& [sample, channels] : flips)
        samples[std::size_t(sample)] ^= channels;
    return samples;
}

capture::Recording RecordingOf(const capture::SampleArray& samples)
{
    return {samples, 2000, 0, 0}; // no trigger line in any view
}

void ShowView(TForm1& form, int start, bool zoom)
{
    form.Capture.SetZoom(zoom);
    form.Capture.SetViewAndMarkers(start, -1, -1); // no marker lines over the traces
}

bool DiffersAt(const capture::SampleArray& a, const capture::SampleArray& b, int sample, int channel)
{
    return ((a[std::size_t(sample)] ^ b[std::size_t(sample)]) >> channel & 1) != 0;
}

// Channel k's mark, if any, in the middle of the ground between its levels, in its sample's
// second column (its first is the edge's).
bool MarkedAt(const QImage& digital, int viewStart, int p, int sample, int channel)
{
    return digital.pixel((sample - viewStart) * p + 1, 24 * channel + 18) == Orange;
}

// The panel as the Aufnahmen window shows it.
window::ComparePanel& PanelOf(TForm1& form)
{
    form.Aufnahmen->click();
    return *form.CompareControls();
}

} // namespace

class ComparePanelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void withoutComparingThePictureIsAsWithoutReference_data();
    void withoutComparingThePictureIsAsWithoutReference();
    void marksTheDifferingSamplesOfEachChannel_data();
    void marksTheDifferingSamplesOfEachChannel();
    void tableCountsAndFirstDifference();
    void referenceIsTheShownCaptureUntilACandidateComes();
    void referenceIsTheCaptureChosenInTheList();
    void nextDifferenceWalksEveryDifferenceInOrder_data();
    void nextDifferenceWalksEveryDifferenceInOrder();
    void seriesStopsAtTheFirstCaptureDifferingInChosenChannels_data();
    void seriesStopsAtTheFirstCaptureDifferingInChosenChannels();

private:
    QTemporaryDir config_;
    QTemporaryDir data_;
    std::unique_ptr<TForm1> form_;
};

void ComparePanelTest::initTestCase()
{
    window::SetUpApplication();
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
}

// A window of its own each time: the comparison it keeps is part of what is tested. The history
// it lists is empty: a capture chosen there would replace the one under test.
void ComparePanelTest::init()
{
    qputenv("XDG_DATA_HOME", data_.path().toLocal8Bit());
    form_ = testsupport::OpenDisconnectedWindow();
    QVERIFY(form_);
}

void ComparePanelTest::withoutComparingThePictureIsAsWithoutReference_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("zoom");
    QTest::newRow("normal") << 700 << false;
    QTest::newRow("zoomed") << 950 << true;
}

void ComparePanelTest::withoutComparingThePictureIsAsWithoutReference()
{
    QFETCH(int, start);
    QFETCH(bool, zoom);
    TForm1& form = *form_;
    const capture::SampleArray samples = testsupport::Pattern(9);
    form.Capture.SetRecording(RecordingOf(samples));
    form.Capture.SetZoom(zoom);
    form.Capture.SetViewAndMarkers(start, 40, 200);
    const QImage digital = form.PaintBox1->Picture(), analog = form.PaintBox2->Picture();

    window::ComparePanel& panel = PanelOf(form);
    panel.SetCandidate(RecordingOf(Flipped(samples, {{start + 10, 0xFF}, {start + 11, 0x0F}})));
    panel.AsReference->click();
    QVERIFY(form.Comparison.Reference().has_value());
    QVERIFY(!panel.Compare->isChecked()); // off unless asked for
    QCOMPARE(form.PaintBox1->Picture(), digital);
    QCOMPARE(form.PaintBox2->Picture(), analog);

    panel.Compare->click();
    QVERIFY(form.PaintBox1->Picture() != digital);
    QCOMPARE(form.PaintBox2->Picture(), analog); // the analog area has no marks
    panel.Compare->click();
    QCOMPARE(form.PaintBox1->Picture(), digital);
    QCOMPARE(form.PaintBox2->Picture(), analog);
}

void ComparePanelTest::marksTheDifferingSamplesOfEachChannel_data()
{
    QTest::addColumn<capture::SampleArray>("samples");
    QTest::addColumn<capture::SampleArray>("reference");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("zoom");
    const capture::SampleArray pattern = testsupport::Pattern(4);
    const capture::SampleArray glitch = Flipped(pattern, {{1000, 0x04}});
    QTest::newRow("a glitch on CH 2") << glitch << pattern << 800 << false;
    QTest::newRow("a glitch on CH 2, zoomed") << glitch << pattern << 990 << true;
    QTest::newRow("another capture altogether") << testsupport::Ramp(3) << pattern << 0 << false;
    QTest::newRow("shifted by a sample, zoomed") << [&] {
        capture::SampleArray shifted = pattern;
        std::rotate(shifted.begin(), shifted.begin() + 1, shifted.end());
        return shifted;
    }() << pattern << 1888 << true;
    QTest::newRow("the same capture") << pattern << pattern << 300 << false;
}

void ComparePanelTest::marksTheDifferingSamplesOfEachChannel()
{
    QFETCH(capture::SampleArray, samples);
    QFETCH(capture::SampleArray, reference);
    QFETCH(int, start);
    QFETCH(bool, zoom);
    TForm1& form = *form_;
    window::ComparePanel& panel = PanelOf(form);
    form.Capture.SetRecording(RecordingOf(reference));
    panel.AsReference->click();
    panel.Compare->click();
    form.Capture.SetRecording(RecordingOf(samples));
    ShowView(form, start, zoom);

    const QImage digital = form.PaintBox1->Picture();
    const int p = zoom ? 12 : 3;
    for (int k = 0; k < capture::ChannelCount; ++k)
        for (int c = start; c <= form.Capture.ViewEnd(); ++c)
            QVERIFY2(MarkedAt(digital, start, p, c, k) == DiffersAt(samples, reference, c, k),
                     qPrintable(QStringLiteral("CH %1, sample %2").arg(k).arg(c)));
}

void ComparePanelTest::tableCountsAndFirstDifference()
{
    TForm1& form = *form_;
    window::ComparePanel& panel = PanelOf(form);
    const capture::SampleArray reference = testsupport::Pattern(6);
    const capture::SampleArray samples =
        Flipped(reference, {{3, 0x01}, {4, 0x01}, {900, 0x01}, {1999, 0x80}, {0, 0x10}, {1500, 0x12}});
    form.Capture.SetRecording(RecordingOf(samples));
    for (int k = 0; k < capture::ChannelCount; ++k)
        QCOMPARE(panel.Table->item(0, k)->text(), QStringLiteral("–")); // no reference yet
    panel.SetCandidate(RecordingOf(reference));
    panel.AsReference->click();
    for (int k = 0; k < capture::ChannelCount; ++k) {
        int count = 0, first = -1;
        for (int c = 0; c < capture::SampleCount; ++c)
            if (DiffersAt(samples, reference, c, k)) {
                ++count;
                first = first < 0 ? c : first;
            }
        QCOMPARE(panel.Table->item(0, k)->text(), QString::number(count));
        QCOMPARE(panel.Table->item(1, k)->text(), first < 0 ? QStringLiteral("–") : QString::number(first));
    }
    // The table follows the capture shown.
    form.Capture.SetRecording(RecordingOf(reference));
    for (int k = 0; k < capture::ChannelCount; ++k) {
        QCOMPARE(panel.Table->item(0, k)->text(), QStringLiteral("0"));
        QCOMPARE(panel.Table->item(1, k)->text(), QStringLiteral("–"));
    }
}

void ComparePanelTest::referenceIsTheShownCaptureUntilACandidateComes()
{
    TForm1& form = *form_;
    window::ComparePanel& panel = PanelOf(form);
    const capture::Recording shown = RecordingOf(testsupport::Pattern(2)), other = RecordingOf(testsupport::Ramp(5));
    form.Capture.SetRecording(shown);
    panel.AsReference->click();
    QVERIFY(form.Comparison.Reference() == shown);
    panel.SetCandidate(other);
    QVERIFY(form.Comparison.Reference() == shown); // only the button makes it the reference
    panel.AsReference->click();
    QVERIFY(form.Comparison.Reference() == other);
}

// The capture chosen in the Aufnahmen window, whether chosen there or stepped to from the main
// window before the window was opened, even when the capture shown has changed since.
void ComparePanelTest::referenceIsTheCaptureChosenInTheList()
{
    form_.reset();
    QTemporaryDir data;
    const testsupport::KeptHere keeping(data.path());
    const QList<capture::Recording> kept{RecordingOf(testsupport::Pattern(3)), RecordingOf(testsupport::Ramp(7)),
                                         RecordingOf(testsupport::Pattern(12))};
    capture::CaptureHistory history(capture::CaptureHistory::DefaultFolder());
    for (int k = 0; k < kept.size(); ++k)
        QVERIFY(!history.Keep(kept[k], QDateTime::currentDateTime().addSecs(k - 10), QStringLiteral("COM6"), 0));
    std::unique_ptr<TForm1> form = testsupport::OpenDisconnectedWindow();
    QVERIFY(form);
    QVERIFY(testsupport::WaitFor([&] { return form->History()->Model->rowCount() == kept.size(); }));
    const auto notKept = [&] { testsupport::EditRecording(*form, [](capture::Recording& r) { r.Samples.fill(9); }); };

    form->History()->Step(1); // from no choice: the newest; then one older
    form->History()->Step(1);
    QVERIFY(form->Capture.Whole() == kept[1]);
    notKept();
    window::ComparePanel& panel = PanelOf(*form);
    QCOMPARE(panel.window(), form->HistoryWindow());
    QVERIFY(form->HistoryWindow()->Parts->widget(1)->isAncestorOf(&panel)); // beside the list
    panel.AsReference->click();
    QVERIFY(form->Comparison.Reference() == kept[1]);

    window::HistoryWindow& list = *form->HistoryWindow();
    const QRect cell = list.List->visualRect(form->History()->Model->index(2, window::HistoryModel::SourceColumn));
    QTest::mouseClick(list.List->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(form->Capture.Whole() == kept[0]);
    notKept();
    panel.AsReference->click();
    QVERIFY(form->Comparison.Reference() == kept[0]);
}

void ComparePanelTest::nextDifferenceWalksEveryDifferenceInOrder_data()
{
    QTest::addColumn<bool>("zoom");
    QTest::newRow("normal") << false;
    QTest::newRow("zoomed") << true;
}

void ComparePanelTest::nextDifferenceWalksEveryDifferenceInOrder()
{
    QFETCH(bool, zoom);
    TForm1& form = *form_;
    window::ComparePanel& panel = PanelOf(form);
    const capture::SampleArray reference = testsupport::Pattern(8);
    // Runs on one channel and on several, overlapping runs, both ends of the capture.
    const capture::SampleArray samples = Flipped(reference, {{0, 0x02},
                                                             {40, 0x01},
                                                             {41, 0x01},
                                                             {42, 0x03},
                                                             {43, 0x02},
                                                             {700, 0x80},
                                                             {1300, 0x10},
                                                             {1301, 0x30},
                                                             {1999, 0x04}});
    panel.SetCandidate(RecordingOf(reference));
    panel.AsReference->click();
    form.Capture.SetRecording(RecordingOf(samples));
    form.Capture.SetZoom(zoom);
    form.Capture.SetViewAndMarkers(0, 0, 30);

    // Where some channel's differing run begins: the bit differs there and not just before.
    std::vector<int> expected;
    for (int c = 0; c < capture::SampleCount; ++c)
        for (int k = 0; k < capture::ChannelCount; ++k)
            if (DiffersAt(samples, reference, c, k) && (c == 0 || !DiffersAt(samples, reference, c - 1, k))) {
                expected.push_back(c);
                break;
            }
    QCOMPARE(expected, (std::vector<int>{0, 40, 42, 700, 1300, 1301, 1999}));
    expected.erase(expected.begin()); // marker 1 stands on sample 0 already
    expected.push_back(0);            // and after the last, the first again

    const int p = zoom ? 12 : 3;
    for (const int sample : expected) {
        panel.NextDifference->click();
        const capture::ShownCapture& shown = form.Capture;
        QVERIFY2(shown.ViewStart() <= sample && sample <= shown.ViewEnd(), qPrintable(QString::number(sample)));
        QCOMPARE(form.SampleAtX(shown.Marker1X()), int(samples[std::size_t(sample)]));
        QCOMPARE(shown.ViewStart() + shown.Marker1X() / p, sample);
        QCOMPARE(shown.Marker2X(), 30);
        QCOMPARE(form.ScrollBar1->value(), shown.ViewStart());
        QCOMPARE(form.PaintBox1->Picture().pixel(shown.Marker1X(), 5), 0xFF00FFFFu); // marker 1 drawn there
    }
}

void ComparePanelTest::seriesStopsAtTheFirstCaptureDifferingInChosenChannels_data()
{
    QTest::addColumn<std::uint8_t>("chosen");
    QTest::addColumn<int>("stopsAfter"); // captures of the series; 0 for none
    // CH 2 and CH 3 never change in these samples, so only the device's glitch on CH 2 makes
    // them differ; CH 0 moves with every answer.
    QTest::newRow("CH 2: at the first glitch") << std::uint8_t(0x04) << 9;
    QTest::newRow("CH 3: never") << std::uint8_t(0x08) << 0;
    QTest::newRow("CH 0: at the first capture") << std::uint8_t(0x01) << 1;
}

void ComparePanelTest::seriesStopsAtTheFirstCaptureDifferingInChosenChannels()
{
    QFETCH(std::uint8_t, chosen);
    QFETCH(int, stopsAfter);
    form_.reset();
    capture::SampleArray samples = testsupport::Ramp(1);
    for (auto& sample : samples)
        sample &= std::uint8_t(~0x0C);
    sim::DeviceOptions options = testsupport::Fixed(samples, 300);
    options.Vary = true;
    testsupport::DeviceWindow bench(options, testsupport::QuickReadTimeout);
    TForm1& form = bench.Form();
    window::ComparePanel& panel = PanelOf(form);
    QVERIFY(bench.Acquire());
    QVERIFY(form.Capture.Samples() == samples); // the device's first answer, as it is
    panel.AsReference->click();
    for (int k = 0; k < capture::ChannelCount; ++k)
        if (chosen >> k & 1)
            panel.StopChannel[std::size_t(k)]->click();
    panel.StopOnDifference->click();

    int taken = 0;
    connect(&form.Capture, &capture::ShownCapture::Changed, this, [&](capture::ShownCapture::Changes what) {
        if (what & capture::ShownCapture::Change::Samples)
            ++taken;
    });
    form.Wiederholen->click();
    QTest::mouseClick(form.Startsampling, Qt::LeftButton);
    if (stopsAfter == 0) {
        // One capture past the first glitched one, answer 9.
        QVERIFY(testsupport::WaitFor([&] { return taken >= 10; }, 20000));
        QVERIFY(form.SeriesInProgress());
        form.Wiederholen->click();
    }
    QVERIFY(testsupport::WaitFor([&] { return !form.RunInProgress(); }, 20000));
    QVERIFY(!form.SeriesInProgress());
    if (stopsAfter > 0) {
        QCOMPARE(taken, stopsAfter);
        testsupport::SettleEvents();
        QCOMPARE(bench.Device().Received().size(), 2 * (stopsAfter + 1)); // nothing more was asked
        QVERIFY(form.Comparison.StopsSeries());
    }
    QVERIFY(form.Wiederholen->isChecked() == (stopsAfter > 0));
}

QTEST_MAIN(ComparePanelTest)
#include "test_comparepanel.moc"
