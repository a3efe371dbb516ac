// The nine read-out fields of the window, as UpdateReadouts fills them.
#include "tests/support/PromptAnswer.h"
#include "window/Application.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString Us = QStringLiteral(" \u00B5s");

struct Fields {
    QString c1Time, c2Time, deltaTime, tPos, c1Byte, c2Byte, c1Chr, c2Chr, freq;
    bool operator==(const Fields&) const = default;
};

Fields Read(const TForm1& form)
{
    return {form.C1Time->text(), form.C2Time->text(), form.DeltaTime->text(), form.TPos->text(), form.C1Byte->text(),
            form.C2Byte->text(), form.C1Chr->text(),  form.C2Chr->text(),     form.Freq->text()};
}

} // namespace

Q_DECLARE_METATYPE(Fields)

namespace QTest {
template <>
char* toString(const Fields& f)
{
    return qstrdup(QStringList{f.c1Time, f.c2Time, f.deltaTime, f.tPos, f.c1Byte, f.c2Byte, f.c1Chr, f.c2Chr, f.freq}
                       .join(QStringLiteral(" | "))
                       .toUtf8()
                       .constData());
}
} // namespace QTest

class ReadoutFieldsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void fields_data();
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
    testsupport::AcceptPrompt(QStringLiteral("COM99:19200,N,8,1"));
    form_ = std::make_unique<TForm1>();
}

void ReadoutFieldsTest::init()
{
    form_->Capture.Samples.fill(0);
    form_->SampleRate->setCurrentIndex(0);
    form_->ZoomX4->setChecked(false);
}

void ReadoutFieldsTest::fields_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<bool>("zoom");
    QTest::addColumn<int>("marker1X");
    QTest::addColumn<int>("marker2X");
    QTest::addColumn<int>("viewStart");
    QTest::addColumn<int>("index1"); // where the byte under each marker is put
    QTest::addColumn<int>("byte1");
    QTest::addColumn<int>("index2");
    QTest::addColumn<int>("byte2");
    QTest::addColumn<int>("triggerPos");
    QTest::addColumn<QString>("freqBefore");
    QTest::addColumn<Fields>("expected");

    QTest::newRow("start values") << 0 << false << 15 << 30 << 0 << 5 << 0x41 << 10 << 0x00 << 0 << ""
                                  << Fields{"5" + Us,   "10" + Us, "5" + Us, "Trigger 0", "01000001",
                                            "00000000", "A",       "",       "200000 Hz"};
    QTest::newRow("zoom, 15 and 30") << 0 << true << 15 << 30 << 0 << 1 << 0x80 << 2 << 0xB5 << 0 << ""
                                     << Fields{"1" + Us,
                                               "2" + Us,
                                               "1" + Us,
                                               "Trigger 0",
                                               "10000000",
                                               "10110101",
                                               QString(QChar(0x20AC)),
                                               QString(QChar(0xB5)),
                                               "1000000 Hz"};
    QTest::newRow("zoom, 18 and 6") << 0 << true << 18 << 6 << 0 << 1 << 0xFF << 0 << 0x81 << 12 << ""
                                    << Fields{"2" + Us,
                                              "0" + Us,
                                              "2" + Us,
                                              "Trigger 12",
                                              "11111111",
                                              "10000001",
                                              QString(QChar(0xFF)),
                                              QString(QChar(0x81)),
                                              "500000 Hz"};
    QTest::newRow("same column keeps Freq")
        << 3 << false << 100 << 100 << 0 << 33 << 0x7A << 33 << 0x7A << 5 << "123 Hz"
        << Fields{"333" + Us, "333" + Us, "0" + Us, "Trigger 5", "01111010", "01111010", "z", "z", "123 Hz"};
    QTest::newRow("same time in two columns keeps Freq")
        << 0 << true << 13 << 17 << 40 << 41 << 0x30 << 41 << 0x30 << 0 << "77 Hz"
        << Fields{"1" + Us, "1" + Us, "0" + Us, "Trigger 0", "00110000", "00110000", "0", "0", "77 Hz"};
    QTest::newRow("16 ms, 0 and 1343") << 13 << false << 0 << 1343 << 1552 << 1552 << 0x9D << 1999 << 0x01 << 1999 << ""
                                       << Fields{"0" + Us,   "7162667" + Us, "7162667" + Us,       "Trigger 1999",
                                                 "10011101", "00000001",     QString(QChar(0x9D)), QString(QChar(0x01)),
                                                 "0 Hz"};
    QTest::newRow("5 us zoomed, halves to even")
        << 2 << true << 6 << 18 << 0 << 0 << 0x20 << 1 << 0xE4 << -7 << ""
        << Fields{"2" + Us,   "8" + Us, "6" + Us, "Trigger -7", "00100000", "11100100", " ", QStringLiteral("ä"),
                  "166666 Hz"};
    QTest::newRow("no rate selected counts 1 us")
        << -1 << false << 300 << 3 << 7 << 107 << 0x8F << 8 << 0x90 << 2500 << ""
        << Fields{
               "100" + Us,           "1" + Us,  "99" + Us, "Trigger 2500", "10001111", "10010000", QString(QChar(0x8F)),
               QString(QChar(0x90)), "10101 Hz"};
    QTest::newRow("Test rate counts 1 us")
        << 14 << false << 0 << 1343 << 0 << 0 << 0x8D << 447 << 0x9F << -2147483647 - 1 << ""
        << Fields{"0" + Us,   "448" + Us, "448" + Us,           "Trigger -2147483648",
                  "10001101", "10011111", QString(QChar(0x8D)), QString(QChar(0x178)),
                  "2232 Hz"};
}

void ReadoutFieldsTest::fields()
{
    QFETCH(int, rate);
    QFETCH(bool, zoom);
    QFETCH(int, marker1X);
    QFETCH(int, marker2X);
    QFETCH(int, viewStart);
    QFETCH(int, index1);
    QFETCH(int, byte1);
    QFETCH(int, index2);
    QFETCH(int, byte2);
    QFETCH(int, triggerPos);
    QFETCH(QString, freqBefore);
    QFETCH(Fields, expected);

    TForm1& form = *form_;
    form.SampleRate->setCurrentIndex(rate);
    form.ZoomX4->setChecked(zoom); // the box alone, not its handler
    form.Capture.Marker1X = marker1X;
    form.Capture.Marker2X = marker2X;
    form.Capture.ViewStart = viewStart;
    form.Capture.ViewEnd = viewStart + (zoom ? 111 : 447);
    form.Capture.Samples[index1] = std::uint8_t(byte1);
    form.Capture.Samples[index2] = std::uint8_t(byte2);
    form.Capture.TriggerPos = triggerPos;
    form.Freq->setText(freqBefore);

    form.UpdateReadouts();
    QCOMPARE(Read(form), expected);
}

void ReadoutFieldsTest::scrollingChangesOnlySampleFields()
{
    TForm1& form = *form_;
    for (int i = 0; i < capture::SampleCount; ++i)
        form.Capture.Samples[i] = std::uint8_t(0x41 + i % 26);
    form.SampleRate->setCurrentIndex(4); // 20 us
    form.Capture.Marker1X = 15;
    form.Capture.Marker2X = 31;
    form.Capture.TriggerPos = 300;
    form.Capture.ViewStart = 0;
    form.Capture.ViewEnd = 447;
    form.DrawCapture(form.Capture.ViewStart, form.Capture.ViewEnd);
    const Fields before = Read(form);
    QCOMPARE(before,
             (Fields{"100" + Us, "207" + Us, "107" + Us, "Trigger 300", "01000110", "01001011", "F", "K", "9345 Hz"}));

    form.Capture.ViewStart = 3;
    form.Capture.ViewEnd = 450;
    form.DrawCapture(form.Capture.ViewStart, form.Capture.ViewEnd);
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
    form.SampleRate->setCurrentIndex(6); // 100 us
    form.Capture.Marker1X = 15;
    form.Capture.Marker2X = 30;
    form.Capture.ViewStart = 0;
    form.UpdateReadouts();
    QCOMPARE(form.C1Time->text(), "500" + Us);
    QCOMPARE(form.C2Time->text(), "1000" + Us);
    form.ZoomX4->setChecked(true);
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
    for (QLineEdit* field : {form.Freq, form.C2Chr, form.C1Chr, form.C2Byte, form.C1Byte, form.TPos, form.DeltaTime,
                             form.C2Time, form.C1Time}) {
        field->setText(QStringLiteral("?"));
        watches << connect(field, &QLineEdit::textChanged, this, [&order, field] { order << field->objectName(); });
    }
    form.Capture.Samples[5] = 0x31;
    form.Capture.Samples[10] = 0x32;
    form.Capture.Marker1X = 15;
    form.Capture.Marker2X = 30;
    form.Capture.ViewStart = 0;
    form.UpdateReadouts();
    for (const auto& watch : watches)
        disconnect(watch);
    QCOMPARE(order,
             (QStringList{"C1Time", "C2Time", "DeltaTime", "TPos", "C1Byte", "C2Byte", "C1Chr", "C2Chr", "Freq"}));
}

void ReadoutFieldsTest::sampleAtXFollowsView()
{
    TForm1& form = *form_;
    for (int i = 0; i < capture::SampleCount; ++i)
        form.Capture.Samples[i] = std::uint8_t(i * 5);
    form.Capture.ViewStart = 200;
    QCOMPARE(form.SampleAtX(0), int(std::uint8_t(1000)));
    QCOMPARE(form.SampleAtX(5), int(std::uint8_t(1005)));
    QCOMPARE(form.SampleBitsAtX(5), QStringLiteral("%1").arg(std::uint8_t(1005), 8, 2, QLatin1Char('0')));
    form.ZoomX4->setChecked(true);
    QCOMPARE(form.SampleAtX(23), int(std::uint8_t(1005)));
    QCOMPARE(form.SampleAtX(24), int(std::uint8_t(1010)));
    QCOMPARE(form.SampleBitsAtX(24), QStringLiteral("11110010")); // 1010 mod 256 = 242
}

QTEST_MAIN(ReadoutFieldsTest)
#include "test_readoutfields.moc"
