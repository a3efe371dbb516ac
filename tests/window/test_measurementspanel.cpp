// SPDX-License-Identifier: GPL-3.0-or-later
// The "Messungen" panel fed with the simulated device's demo capture: its cells and what it copies.
#include "sim/Answer.h"
#include "window/MeasurementsPanel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// At "1 µs" with mask 10000000 the trigger lies on sample 256 and the capture starts 244
// samples into the signal, so the 40 % PWM period begins on sample 56.
const sim::Answer& Demo()
{
    static const sim::Answer answer = sim::MakeAnswer(0, 0x80);
    return answer;
}
constexpr std::int32_t DemoTriggerPos = 256;

QStringList RowTexts(const QTableWidget& table, int row)
{
    QStringList texts;
    for (int column = 0; column < table.columnCount(); ++column)
        texts << table.item(row, column)->text();
    return texts;
}

} // namespace

class MeasurementsPanelTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void wholeCapture();
    void singlePwmPeriodAfterZoom();
    void copiesTheTableAsTabSeparatedText();

private:
    std::unique_ptr<MeasurementsPanel> panel;
    QTableWidget* table = nullptr;
    QLabel* head = nullptr;
};

void MeasurementsPanelTest::init()
{
    panel = std::make_unique<MeasurementsPanel>();
    table = panel->findChild<QTableWidget*>(u"MeasurementTable"_s);
    head = panel->findChild<QLabel*>(u"RangeHead"_s);
    QVERIFY(table && head);
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
}

void MeasurementsPanelTest::wholeCapture()
{
    // Both markers on one sample: the whole capture.
    panel->ShowMeasurements(Demo().Samples, measure::RangeBetweenMarkers(10, 10), 0, DemoTriggerPos);
    QCOMPARE(panel->title(), u"Messungen"_s);
    QCOMPARE(head->text(), u"von \u2212256 µs bis 1,743 ms nach Trigger"_s);
    QCOMPARE(table->rowCount(), 8);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), u"Kanal"_s);
    QCOMPARE(table->horizontalHeaderItem(13)->text(), u"Tastgrad"_s);
    QCOMPARE(RowTexts(*table, 1),
             QStringList({u"CH 1"_s, u"200"_s, u"200"_s, u"10 µs"_s, u"10 µs"_s, u"10 µs"_s, u"100 kHz"_s, u"5 µs"_s,
                          u"5 µs"_s, u"5 µs"_s, u"5 µs"_s, u"5 µs"_s, u"5 µs"_s, u"50 %"_s}));
    // The PWM over many periods: every duty from 10 % to 90 % is in there.
    const QStringList pwm = RowTexts(*table, 2);
    QCOMPARE(pwm.mid(3, 4), QStringList({u"100 µs"_s, u"100 µs"_s, u"100 µs"_s, u"10 kHz"_s}));
    QCOMPARE(pwm[7], u"10 µs"_s);
    QCOMPARE(pwm[9], u"90 µs"_s);
}

void MeasurementsPanelTest::singlePwmPeriodAfterZoom()
{
    const QString d = u"—"_s;
    // Marker 1 on sample 156, marker 2 on 56.
    panel->ShowMeasurements(Demo().Samples, measure::RangeBetweenMarkers(156, 56), 0, DemoTriggerPos);
    QCOMPARE(head->text(), u"von \u2212200 µs bis \u2212100 µs nach Trigger"_s);
    QCOMPARE(RowTexts(*table, 2),
             QStringList({u"CH 2"_s, u"2"_s, u"1"_s, u"100 µs"_s, u"100 µs"_s, u"100 µs"_s, u"10 kHz"_s, u"40 µs"_s,
                          u"40 µs"_s, u"40 µs"_s, u"60 µs"_s, u"60 µs"_s, u"60 µs"_s, u"40 %"_s}));
    // CH 7 holds still there.
    QCOMPARE(RowTexts(*table, 7), QStringList({u"CH 7"_s, u"0"_s, u"0"_s, d, d, d, d, d, d, d, d, d, d, d}));

    // The same markers at "2 ms" (index 10): the cells follow the rate.
    panel->ShowMeasurements(Demo().Samples, measure::RangeBetweenMarkers(156, 56), 10, DemoTriggerPos);
    QCOMPARE(head->text(), u"von \u2212400 ms bis \u2212200 ms nach Trigger"_s);
    QCOMPARE(table->item(2, 3)->text(), u"200 ms"_s);
    QCOMPARE(table->item(2, 6)->text(), u"5 Hz"_s);
    QCOMPARE(table->item(2, 13)->text(), u"40 %"_s);
}

void MeasurementsPanelTest::copiesTheTableAsTabSeparatedText()
{
    QGuiApplication::clipboard()->clear();
    panel->ShowMeasurements(Demo().Samples, measure::RangeBetweenMarkers(156, 56), 0, DemoTriggerPos);
    auto* copy = panel->findChild<QPushButton*>(u"CopyButton"_s);
    QVERIFY(copy);
    QTest::mouseClick(copy, Qt::LeftButton);

    const QStringList lines = QGuiApplication::clipboard()->text().split(u'\n');
    QCOMPARE(lines.size(), 11); // head, titles, eight rows, and the empty rest after the last newline
    QCOMPARE(lines[0], head->text());
    QCOMPARE(lines[1].split(u'\t').size(), table->columnCount());
    QCOMPARE(lines[1].section(u'\t', 0, 1), u"Kanal\tSteigend"_s);
    for (int row = 0; row < 8; ++row)
        QCOMPARE(lines[2 + row], RowTexts(*table, row).join(u'\t'));
    QCOMPARE(lines[4], u"CH 2\t2\t1\t100 µs\t100 µs\t100 µs\t10 kHz\t40 µs\t40 µs\t40 µs\t60 µs\t60 µs\t60 µs\t40 %"_s);
    QVERIFY(lines[10].isEmpty());

    // A new range replaces what the next click copies.
    panel->ShowMeasurements(Demo().Samples, measure::RangeBetweenMarkers(10, 10), 0, DemoTriggerPos);
    QTest::mouseClick(copy, Qt::LeftButton);
    QVERIFY(QGuiApplication::clipboard()->text().startsWith(u"von \u2212256 µs bis 1,743 ms nach Trigger\n"_s));
}

QTEST_MAIN(MeasurementsPanelTest)
#include "test_measurementspanel.moc"
