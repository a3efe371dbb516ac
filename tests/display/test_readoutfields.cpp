// SPDX-License-Identifier: GPL-3.0-or-later
// The nine read-out fields of the window, as UpdateReadouts fills them.
#include "tests/display/ReadoutFields.h"
#include "tests/support/Windows.h"
#include "window/Application.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using testdisplay::Fields;
using testdisplay::Us;

// The values go in by position, so this order has to match the members of Fields. Tests compare
// the nine texts as one value.
Fields Read(const TForm1& form)
{
    return {form.C1Time->text(), form.C2Time->text(), form.DeltaTime->text(), form.TPos->text(), form.C1Byte->text(),
            form.C2Byte->text(), form.C1Chr->text(),  form.C2Chr->text(),     form.Freq->text()};
}

} // namespace

class ReadoutFieldsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void fields();
    void scrollingChangesOnlySampleFields();
    void zoomChangesTheTimes();
    void writtenInOrder();
    void sampleAtXFollowsView();

private:
    QTemporaryDir config_;
    std::unique_ptr<TForm1> form_;
};

void ReadoutFieldsTest::initTestCase()
{
    window::SetUpApplication();
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    form_ = testsupport::OpenDisconnectedWindow();
    QVERIFY(form_);
}

// Qt Test runs this before each test function. It resets samples, rate and zoom but not the
// markers, view start or trigger, so a test that depends on those sets them itself.
void ReadoutFieldsTest::init()
{
    testsupport::EditRecording(*form_, [](capture::Recording& r) { r.Samples.fill(0); });
    form_->SampleRate->setCurrentIndex(0);
    form_->Capture.SetZoom(false);
}

void ReadoutFieldsTest::fields()
{
    // The arithmetic has its table in test_readouts; this is the wiring from the window's state
    // to the nine fields, with Freq kept when the markers give the same time.
    TForm1& form = *form_;
    const QSignalBlocker quiet(form.Capture); // the fields are filled by UpdateReadouts below alone
    form.SampleRate->setCurrentIndex(3);      // 10 us
    form.Capture.SetZoom(true);
    // Both markers share column 30. Zoomed, that is 30 / 12 = 2 samples into the view, so sample
    // 42, and 30 * 10 / 12 = 25 us.
    form.Capture.SetViewAndMarkers(40, 30, 30);
    testsupport::EditRecording(form, [](capture::Recording& r) {
        r.Samples[42] = 0x7A;
        r.TriggerPos = 77;
    });
    // Equal marker times give no frequency. This text must then survive UpdateReadouts, while an
    // emptied or recomputed field would show.
    form.Freq->setText(QStringLiteral("123 Hz"));

    form.UpdateReadouts();
    QCOMPARE(Read(form),
             (Fields{"25" + Us, "25" + Us, "0" + Us, "Trigger 77", "01111010", "01111010", "z", "z", "123 Hz"}));
}

void ReadoutFieldsTest::scrollingChangesOnlySampleFields()
{
    TForm1& form = *form_;
    testsupport::EditRecording(form, [](capture::Recording& r) {
        // The letters A to Z over and over, so a shift of the view by a few samples shows in the
        // character fields.
        for (int i = 0; i < capture::SampleCount; ++i)
            r.Samples[i] = std::uint8_t(0x41 + i % 26);
        r.TriggerPos = 300;
    });
    form.SampleRate->setCurrentIndex(4); // 20 us
    form.Capture.SetViewAndMarkers(0, 15, 31);
    form.DrawCapture(form.Capture.ViewStart(), form.Capture.ViewEnd());
    const Fields before = Read(form);
    // Column 15 is sample 5, F, at 5 * 20 = 100 us. Column 31 is within sample 10, K, but its time
    // uses the column itself: 31 * 20 / 3 = 206.7, rounded to 207. The difference is 107 us, and
    // 1000000 / 107 is cut to 9345 Hz.
    QCOMPARE(before,
             (Fields{"100" + Us, "207" + Us, "107" + Us, "Trigger 300", "01000110", "01001011", "F", "K", "9345 Hz"}));

    form.Capture.SetViewStart(3);
    QCOMPARE(form.Capture.ViewEnd(), 450);
    form.DrawCapture(form.Capture.ViewStart(), form.Capture.ViewEnd());
    // Marker times count from the left edge of the view, so scrolling leaves them, the frequency
    // and the trigger as they were. The markers now read samples 3 + 5 = 8, I, and 3 + 10 = 13, N.
    Fields expected = before;
    expected.c1Byte = QStringLiteral("01001001");
    expected.c2Byte = QStringLiteral("01001110");
    expected.c1Chr = QStringLiteral("I");
    expected.c2Chr = QStringLiteral("N");
    QCOMPARE(Read(form), expected);
}

void ReadoutFieldsTest::zoomChangesTheTimes()
{
    TForm1& form = *form_;
    const QSignalBlocker quiet(form.Capture); // the fields are filled by UpdateReadouts below alone
    form.SampleRate->setCurrentIndex(6);      // 100 us
    form.Capture.SetViewAndMarkers(0, 15, 30);
    form.UpdateReadouts();
    QCOMPARE(form.C1Time->text(), "500" + Us);
    QCOMPARE(form.C2Time->text(), "1000" + Us);
    form.Capture.SetZoom(true);
    // A column is a quarter of the time it was: 15 * 100 / 12 = 125 us instead of 500. The blocked
    // signals make this second call necessary.
    form.UpdateReadouts();
    QCOMPARE(form.C1Time->text(), "125" + Us);
    QCOMPARE(form.C2Time->text(), "250" + Us);
    QCOMPARE(form.DeltaTime->text(), "125" + Us);
    QCOMPARE(form.Freq->text(), QStringLiteral("8000 Hz"));
}

void ReadoutFieldsTest::writtenInOrder()
{
    TForm1& form = *form_;
    QStringList order;
    QList<QMetaObject::Connection> watches;
    // The reverse of the expected order, so that an order left over from this loop could not pass
    // for the right one.
    for (QLineEdit* field : {form.Freq, form.C2Chr, form.C1Chr, form.C2Byte, form.C1Byte, form.TPos, form.DeltaTime,
                             form.C2Time, form.C1Time}) {
        // Set before connecting, so it is not recorded. It also differs from each text written
        // below, so no field stays silent because its text was the same.
        field->setText(QStringLiteral("?"));
        watches << connect(field, &QLineEdit::textChanged, this, [&order, field] { order << field->objectName(); });
    }
    const QSignalBlocker quiet(form.Capture); // the fields are filled by UpdateReadouts below alone
    testsupport::EditRecording(form, [](capture::Recording& r) {
        r.Samples[5] = 0x31;
        r.Samples[10] = 0x32;
    });
    form.Capture.SetViewAndMarkers(0, 15, 30);
    form.UpdateReadouts();
    // The lambdas write to a local list, while their context, the test object, lives on. They have
    // to be disconnected before the list goes.
    for (const auto& watch : watches)
        disconnect(watch);
    QCOMPARE(order,
             (QStringList{"C1Time", "C2Time", "DeltaTime", "TPos", "C1Byte", "C2Byte", "C1Chr", "C2Chr", "Freq"}));
}

void ReadoutFieldsTest::sampleAtXFollowsView()
{
    TForm1& form = *form_;
    testsupport::EditRecording(form, [](capture::Recording& r) {
        // Samples hold i * 5 modulo 256, so 200, 201 and 202 hold 232, 237 and 242 and cannot be
        // mistaken for each other.
        for (int i = 0; i < capture::SampleCount; ++i)
            r.Samples[i] = std::uint8_t(i * 5);
    });
    form.Capture.SetViewStart(200);
    QCOMPARE(form.SampleAtX(0), int(std::uint8_t(1000)));
    QCOMPARE(form.SampleAtX(5), int(std::uint8_t(1005)));
    QCOMPARE(form.SampleBitsAtX(5), QStringLiteral("%1").arg(std::uint8_t(1005), 8, 2, QLatin1Char('0')));
    form.Capture.SetZoom(true);
    // Column 23 is the last of sample 201, as 23 / 12 = 1, and column 24 is the first of sample
    // 202. The view start of 200 outlasts the change of zoom.
    QCOMPARE(form.SampleAtX(23), int(std::uint8_t(1005)));
    QCOMPARE(form.SampleAtX(24), int(std::uint8_t(1010)));
    QCOMPARE(form.SampleBitsAtX(24), QStringLiteral("11110010")); // 1010 mod 256 = 242
}

QTEST_MAIN(ReadoutFieldsTest)
#include "test_readoutfields.moc"
