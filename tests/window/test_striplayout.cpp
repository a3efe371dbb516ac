// SPDX-License-Identifier: GPL-3.0-or-later
// Where the strip puts annotations: boxes in the digital area's columns with the longest text that
// fits, and zero-width annotations as marks with their short text where no box lies under it.
#include "window/StripLayout.h"

#include <QTest>

namespace {

// Two rows of one decoder; six pixels a character.
const std::vector<decode::StripRow> Rows{{0, 0, 0, "a"}, {0, 0, 1, "b"}};

int TextWidth(const QString& text)
{
    return 6 * int(text.size());
}

decode::Annotation At(std::int64_t start, std::int64_t end, int row, QStringList texts)
{
    return {start, end, 0, 0, QStringLiteral("i2c"), row, 0, std::move(texts)};
}

} // namespace

class StripLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
};

void StripLayoutTest::layout_data()
{
    QTest::addColumn<std::vector<decode::Annotation>>("annotations");
    QTest::addColumn<int>("viewStart");
    // Of the first annotation's box: left, right, mark (-1 for a box), text.
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("mark");
    QTest::addColumn<QString>("text");
    const QStringList start{"Start", "S"};
    // Three pixels a sample: 10..20 is columns 30..60, room for four characters and the padding.
    QTest::newRow("box, longest text that fits")
        << std::vector{At(10, 20, 0, {"Data write: 3C", "DW: 3C", "3C"})} << 0 << 30 << 60 << -1 << "3C";
    QTest::newRow("mark alone: its short text") << std::vector{At(10, 10, 0, start)} << 0 << 27 << 43 << 30 << "S";
    QTest::newRow("mark before a box of its row: no text")
        << std::vector{At(10, 10, 0, start), At(11, 20, 0, {"50"})} << 0 << 27 << 34 << 30 << "";
    QTest::newRow("mark under a box that reaches into the text")
        << std::vector{At(10, 10, 0, start), At(2, 12, 0, {"50"})} << 0 << 27 << 34 << 30 << "";
    QTest::newRow("box in another row leaves the text")
        << std::vector{At(10, 10, 0, start), At(11, 20, 1, {"50"})} << 0 << 27 << 43 << 30 << "S";
    QTest::newRow("box that ends before the text")
        << std::vector{At(10, 10, 0, start), At(2, 10, 0, {"50"})} << 0 << 27 << 43 << 30 << "S";
    QTest::newRow("mark on the first column") << std::vector{At(100, 100, 0, start)} << 100 << 0 << 13 << 0 << "S";
}

void StripLayoutTest::layout()
{
    QFETCH(std::vector<decode::Annotation>, annotations);
    QFETCH(int, viewStart);
    decode::DecodeResult result;
    result.annotations = annotations;
    const std::vector<window::StripBox> boxes = window::LayoutStrip(result, Rows, viewStart, 3, 1344, TextWidth);
    QVERIFY(!boxes.empty());
    QCOMPARE(boxes[0].annotation, 0);
    QTEST(boxes[0].left, "left");
    QTEST(boxes[0].right, "right");
    QTEST(boxes[0].mark, "mark");
    QTEST(boxes[0].text, "text");
}

QTEST_GUILESS_MAIN(StripLayoutTest)
#include "test_striplayout.moc"
