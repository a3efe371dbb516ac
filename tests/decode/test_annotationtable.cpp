// SPDX-License-Identifier: GPL-3.0-or-later
// The annotation table over hand-made annotations: its order, its times, what the search, the
// decoder choice and the sample span let through, sorting, the CSV of what it shows, instance
// names and data values in another radix.
#include "decode/AnnotationFilter.h"
#include "decode/AnnotationModel.h"
#include "decode/AnnotationTable.h"
#include "decode/DecoderCatalog.h"
#include "decode/DecoderClient.h"
#include "decode/InstanceNames.h"
#include "decode/RadixTexts.h"
#include "decode/StripRows.h"

#include <QTest>

namespace {

// Puts hand-made annotations into the model, lays the filter over it and reads back the cells and
// the CSV that come out. Most slots start from Mixed(), whose annotations are out of start order
// and spread over two stacks, so sorting, ties and filtering all have something to act on.
// Instance names and radix conversion are checked by calling their functions directly. No capture
// is decoded: the decoder process is started once, for the catalog that gives row names and
// annotation classes. Each slot builds its own model, so the catalog is all they share.
decode::Annotation Made(std::int64_t start, std::int64_t end, int stack, const QString& decoder, int row,
                        QStringList texts)
{
    return {start, end, stack, 0, decoder, row, 0, std::move(texts)};
}

// uart text in stack 0, spi bytes in stack 1, in the order the decoders wrote them.
decode::DecodeResult Mixed()
{
    // An annotation's place in this list is the number the model hands out for it: "A5" is
    // annotation 3, whatever row it is shown on. "G" and "3C" both start at 10, which makes the
    // tie between the stacks.
    decode::DecodeResult result;
    result.annotations = {Made(10, 20, 0, "uart", 0, {"G"}),    Made(30, 40, 0, "uart", 0, {"u"}),
                          Made(50, 60, 0, "uart", 0, {"t"}),    Made(25, 35, 1, "spi", 0, {"A5"}),
                          Made(45, 55, 1, "spi", 0, {"5A"}),    Made(10, 12, 1, "spi", 1, {"3C"}),
                          Made(70, 80, 0, "uart", 0, {"Tag."}), Made(90, 99, 0, "uart", 0, {"a,b"})};
    return result;
}

// Reads the display text from top to bottom through the base class, so it works on the model and
// on the filter alike.
QStringList Column(const QAbstractItemModel& model, int column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, column).data().toString();
    return texts;
}

// The first id is the bottom layer. Channels and options stay empty, since these stacks only
// supply names and radixes and are never run.
decode::DecoderStack Stack(std::initializer_list<QString> ids)
{
    decode::DecoderStack stack;
    for (const QString& id : ids)
        stack.layers.push_back({id, {}, {}, decode::Radix::Hex});
    return stack;
}

} // namespace

// initTestCase runs before the other slots and its client is a temporary: the catalog outlives the
// client, and the later slots look decoders up in it.
class AnnotationTableTest : public QObject {
    Q_OBJECT

private slots:
    // The row names come from the catalog, which the decoder process brings.
    void initTestCase() { QVERIFY(!decode::DecoderClient().Start()); }
    void rowsAreSortedByStartAcrossDecoders();
    void timesCountFromTheTrigger_data();
    void timesCountFromTheTrigger();
    void filterLetsThrough_data();
    void filterLetsThrough();
    void columnHeadSortsAndKeepsTies();
    void csvHoldsTheRowsShown();
    void instancesAreNumberedWhereUsedTwice();
    void valueInRadix_data();
    void valueInRadix();
    void onlyDataOfDecodersWithoutOwnFormatChange();
};

void AnnotationTableTest::rowsAreSortedByStartAcrossDecoders()
{
    decode::AnnotationModel model;
    model.SetResult(Mixed(), decode::InstanceNames({Stack({"uart"}), Stack({"spi"})}), 0, 0);
    // At one start the earlier stack comes first.
    QCOMPARE(Column(model, decode::AnnotationModel::TextColumn),
             (QStringList{"G", "3C", "A5", "u", "5A", "t", "Tag.", "a,b"}));
    // Row 1 is "3C", sixth in the list but tied with "G" for the earliest start.
    QCOMPARE(model.AnnotationAt(1).start, 10);
    // Both directions of the mapping for "A5": annotation 3 to row 2, then row 2 back to
    // annotation 3.
    QCOMPARE(model.RowOfAnnotation(3), 2);
    QCOMPARE(model.index(2, 0).data(decode::AnnotationModel::AnnotationRole).toInt(), 3);
    // The row number 0 of "A5" becomes a name through the catalog entry for spi.
    QCOMPARE(model.index(2, decode::AnnotationModel::RowColumn).data().toString(), QStringLiteral("MISO bits"));
}

void AnnotationTableTest::timesCountFromTheTrigger_data()
{
    // A time is the distance from the trigger times the sample period: (10 - 4) * 16 = 96, and (10
    // - 30) * 16 = -320 when the trigger comes later. With a trigger outside the capture on either
    // side, time counts from its beginning, 10 * 16 = 160, and the heading says so.
    QTest::addColumn<int>("triggerPos");
    QTest::addColumn<QString>("startTime");
    QTest::addColumn<QString>("head");
    // At 16 ms a sample; 'G' starts at sample 10.
    QTest::newRow("trigger in the capture") << 4 << "96"
                                            << "Start (ms\nnach Trigger)";
    QTest::newRow("trigger after it") << 30 << "-320"
                                      << "Start (ms\nnach Trigger)";
    QTest::newRow("trigger before the capture") << -1 << "160"
                                                << "Start (ms\nnach Aufnahmebeginn)";
    QTest::newRow("trigger past the capture") << 2000 << "160"
                                              << "Start (ms\nnach Aufnahmebeginn)";
}

void AnnotationTableTest::timesCountFromTheTrigger()
{
    QFETCH(int, triggerPos);
    decode::AnnotationModel model;
    // Rate index 13 is the 16 ms rate the expected times are worked out for.
    model.SetResult(Mixed(), {}, 13, triggerPos);
    QTEST(model.index(0, decode::AnnotationModel::StartTimeColumn).data().toString(), "startTime");
    QTEST(model.headerData(decode::AnnotationModel::StartTimeColumn, Qt::Horizontal).toString(), "head");
    // The sample column ignores the trigger and counts from the start of the capture in every
    // case.
    QCOMPARE(model.index(0, decode::AnnotationModel::StartColumn).data().toString(), QStringLiteral("10"));
}

void AnnotationTableTest::filterLetsThrough_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("regex");
    QTest::addColumn<int>("stack"); // -1: every decoder
    QTest::addColumn<int>("row");   // -1: every row
    QTest::addColumn<int>("first"); // -1: no span
    QTest::addColumn<int>("last");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("everything") << "" << false << -1 << -1 << -1 << 0 << true
                                << QStringList{"G", "3C", "A5", "u", "5A", "t", "Tag.", "a,b"};
    QTest::newRow("text, case ignored") << "tag" << false << -1 << -1 << -1 << 0 << true << QStringList{"Tag."};
    // As a pattern the dot would match all eight texts; as plain text it is found in "Tag." alone.
    QTest::newRow("text is no pattern") << "." << false << -1 << -1 << -1 << 0 << true << QStringList{"Tag."};
    // The pattern ignores case too: its a-f has to match the capitals in "3C", "A5" and "5A".
    QTest::newRow("pattern") << "^[0-9a-f]{2}$" << true << -1 << -1 << -1 << 0 << true << QStringList{"3C", "A5", "5A"};
    QTest::newRow("broken pattern shows nothing") << "([" << true << -1 << -1 << -1 << 0 << false << QStringList{};
    QTest::newRow("one decoder") << "" << false << 1 << -1 << -1 << 0 << true << QStringList{"3C", "A5", "5A"};
    QTest::newRow("one row of it") << "" << false << 1 << 0 << -1 << 0 << true << QStringList{"A5", "5A"};
    // Both conditions must hold: "a" is also in "Tag." and "a,b", but those belong to stack 0.
    QTest::newRow("decoder and text") << "a" << false << 1 << -1 << -1 << 0 << true << QStringList{"A5", "5A"};
    // Overlapping the span is enough: 'u' (30..40) and 5A (45..55) reach into 38..47.
    QTest::newRow("span") << "" << false << -1 << -1 << 38 << 47 << true << QStringList{"u", "5A"};
    // The span's last sample counts as inside, so annotations that start at 10 still overlap
    // 0..10.
    QTest::newRow("span ends on a start") << "" << false << -1 << -1 << 0 << 10 << true << QStringList{"G", "3C"};
}

void AnnotationTableTest::filterLetsThrough()
{
    QFETCH(QString, search);
    QFETCH(bool, regex);
    QFETCH(int, stack);
    QFETCH(int, row);
    QFETCH(int, first);
    QFETCH(int, last);
    decode::AnnotationModel model;
    model.SetResult(Mixed(), {}, 0, 0);
    decode::AnnotationFilter filter;
    filter.setSourceModel(&model);
    // Returns whether the search could be used; only the broken pattern gives false.
    QTEST(filter.SetSearch(search, regex), "valid");
    // Stack, layer and row. Without a row number, all rows of that decoder pass.
    if (stack >= 0)
        filter.SetChoice(decode::RowChoice{stack, 0, row >= 0 ? std::optional<int>(row) : std::nullopt});
    if (first >= 0)
        filter.SetSpan(decode::SampleSpan{first, last});
    QTEST(Column(filter, decode::AnnotationModel::TextColumn), "texts");
    // A broken pattern counts as narrowing as well, because the search isn't empty even though it
    // matches nothing.
    QCOMPARE(filter.Narrowed(), !search.isEmpty() || stack >= 0 || first >= 0);
}

void AnnotationTableTest::columnHeadSortsAndKeepsTies()
{
    decode::AnnotationModel model;
    model.SetResult(Mixed(), {}, 0, 0);
    decode::AnnotationFilter filter;
    filter.setSourceModel(&model);
    // Numbers as numbers: 99 ends after 60, which a text order would put first.
    filter.sort(decode::AnnotationModel::EndColumn, Qt::DescendingOrder);
    QCOMPARE(Column(filter, decode::AnnotationModel::EndColumn),
             (QStringList{"99", "80", "60", "55", "40", "35", "20", "12"}));
    // The decoder column holds two names: within each, the start order stays.
    filter.sort(decode::AnnotationModel::DecoderColumn, Qt::AscendingOrder);
    // No instance names were given, so the plain decoder ids are sorted, spi before uart. The
    // three spi texts follow their starts 10, 25 and 45.
    QCOMPARE(Column(filter, decode::AnnotationModel::TextColumn),
             (QStringList{"3C", "A5", "5A", "G", "u", "t", "Tag.", "a,b"}));
}

void AnnotationTableTest::csvHoldsTheRowsShown()
{
    decode::DecodeResult result;
    // Only the first text of an annotation reaches the table, so "E" must not turn up in the CSV.
    // The quotes in the first text make the field quoted, with each inner quote doubled.
    result.annotations.push_back({3, 5, 0, 0, QStringLiteral("uart"), 1, 0, {QStringLiteral("Er sagte \"ja\""), "E"}});
    result.annotations.push_back({7, 9, 0, 0, QStringLiteral("uart"), 1, 0, {QStringLiteral("a,b")}});
    result.annotations.push_back({10, 12, 0, 0, QStringLiteral("uart"), 1, 0, {QStringLiteral("zwei\nZeilen")}});
    decode::AnnotationModel model;
    // With the trigger at sample 3 and 16 ms a sample, the range 3..5 gives 0 and 32 ms, and
    // 10..12 gives 112 and 144 ms.
    model.SetResult(result, {}, 13, 3);
    // The line break in the time headings becomes a space here, so the head stays on one line. The
    // break inside "zwei\nZeilen" is data and stays, within quotes.
    QCOMPARE(QString::fromUtf8(decode::TableCsv(model)),
             QStringLiteral("Dekoder,Zeile,Start,Ende,Start (ms nach Trigger),Ende (ms nach Trigger),Text\n"
                            "uart,RX,3,5,0,32,\"Er sagte \"\"ja\"\"\"\n"
                            "uart,RX,7,9,64,96,\"a,b\"\n"
                            "uart,RX,10,12,112,144,\"zwei\nZeilen\"\n"));
    decode::AnnotationFilter filter;
    filter.setSourceModel(&model);
    // Writing the filter instead of the model leaves only the last annotation, so the CSV follows
    // what is shown.
    filter.SetSearch(QStringLiteral("zeilen"), false);
    QCOMPARE(QString::fromUtf8(decode::TableCsv(filter)).count(u'\n'), 3); // the head, then one quoted line
}

void AnnotationTableTest::instancesAreNumberedWhereUsedTwice()
{
    // Numbers are given per decoder over all stacks: uart in stacks 0 and 2 becomes #1 and #2,
    // while spi and spiflash occur once and get none.
    const decode::DecodeConfig config{Stack({"uart"}), Stack({"spi", "spiflash"}), Stack({"uart"})};
    const decode::InstanceNameList names = decode::InstanceNames(config);
    QCOMPARE(decode::InstanceName(names, 0, 0, {}), QStringLiteral("uart #1"));
    QCOMPARE(decode::InstanceName(names, 1, 0, {}), QStringLiteral("spi"));
    QCOMPARE(decode::InstanceName(names, 1, 1, {}), QStringLiteral("spiflash"));
    QCOMPARE(decode::InstanceName(names, 2, 0, {}), QStringLiteral("uart #2"));
    // There is no stack 3 in the configuration, so the name passed as the last argument is used.
    QCOMPARE(decode::InstanceName(names, 3, 0, QStringLiteral("can")), QStringLiteral("can"));
    // The number belongs to the shown name only; the id stays usable for catalog lookups.
    QCOMPARE(names[2][0].id, QStringLiteral("uart"));

    decode::DecodeResult result;
    // Stack 2 is put in before stack 0, so the order expected below can't come from the order of
    // the list.
    result.annotations = {Made(1, 2, 2, "uart", 1, {"x"}), Made(1, 2, 0, "uart", 1, {"y"})};
    result.errors.push_back({1, 0, QStringLiteral("spi"), QStringLiteral("Kanal fehlt: clk")});
    QStringList labels;
    for (const decode::StripRow& row : decode::StripRows(result, names))
        labels << row.label;
    // A stack that has only an error still gets a strip row, labelled with the decoder name alone,
    // and takes its place between the other stacks.
    QCOMPARE(labels, (QStringList{"uart #1: RX", "spi", "uart #2: RX"}));
    decode::AnnotationModel model;
    model.SetResult(result, names, 0, 0);
    // Both annotations start at 1, so the stack decides: stack 0 is shown first. The failed spi
    // has no annotation and so no table row.
    QCOMPARE(Column(model, decode::AnnotationModel::DecoderColumn), (QStringList{"uart #1", "uart #2"}));
}

void AnnotationTableTest::valueInRadix_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("radix");
    QTest::addColumn<QString>("shown");
    using decode::Radix;
    QTest::newRow("hex stays") << "A5" << int(Radix::Hex) << "A5";
    QTest::newRow("decimal") << "A5" << int(Radix::Decimal) << "165";
    // Each hex digit becomes four bits, so 0A gives eight digits with its leading zeros.
    QTest::newRow("binary keeps the digits' width") << "0A" << int(Radix::Binary) << "00001010";
    QTest::newRow("ascii printable") << "41" << int(Radix::Ascii) << "A";
    // A byte without a printable character is shown as hex in brackets, with capital digits even
    // if it came in small ones.
    QTest::newRow("ascii not printable") << "0d" << int(Radix::Ascii) << "[0D]";
    QTest::newRow("after a label") << "Data write: 3C" << int(Radix::Decimal) << "Data write: 60";
    QTest::newRow("word in decimal") << "DW: 1F40" << int(Radix::Decimal) << "DW: 8000";
    // Four digits are more than one byte, so the text stays as it is.
    QTest::newRow("word has no ascii") << "1F40" << int(Radix::Ascii) << "1F40";
    QTest::newRow("a word is no value") << "Start" << int(Radix::Decimal) << "Start";
    // Ends in two hex digits like "Data write: 3C", but without a space before them they are part
    // of the word.
    QTest::newRow("glued to a word") << "Read3C" << int(Radix::Decimal) << "Read3C";
}

void AnnotationTableTest::valueInRadix()
{
    QFETCH(QString, text);
    QFETCH(int, radix);
    QTEST(decode::InRadix(text, decode::Radix(radix)), "shown");
}

void AnnotationTableTest::onlyDataOfDecodersWithoutOwnFormatChange()
{
    const decode::DecoderInfo* spi = decode::FindDecoder(QStringLiteral("spi"));
    const decode::DecoderInfo* uart = decode::FindDecoder(QStringLiteral("uart"));
    QVERIFY(spi && uart);
    // An annotation holds its class as an index into the catalog's list. indexOf gives -1 for an
    // id that isn't there, which is why all three are checked before use.
    const int mosiData = int(spi->annotationClasses.indexOf(QStringLiteral("mosi-data")));
    const int mosiBits = int(spi->annotationClasses.indexOf(QStringLiteral("mosi-bits")));
    const int rxData = int(uart->annotationClasses.indexOf(QStringLiteral("rx-data")));
    QVERIFY(mosiData >= 0 && mosiBits >= 0 && rxData >= 0);
    decode::DecodeResult result;
    result.annotations = {{0, 8, 0, 0, "spi", 0, mosiData, {"A5"}},
                          {0, 1, 0, 0, "spi", 0, mosiBits, {"10"}},
                          {0, 8, 1, 0, "uart", 0, rxData, {"41"}}};
    decode::DecodeConfig config{Stack({"spi"}), Stack({"uart"})};
    // Both stacks ask for decimal, so any difference in the result comes from the decoder or the
    // annotation class.
    config[0].layers[0].shownAs = decode::Radix::Decimal;
    config[1].layers[0].shownAs = decode::Radix::Decimal;
    QVERIFY(!decode::HasOwnFormat(QStringLiteral("spi")));
    QVERIFY(decode::HasOwnFormat(QStringLiteral("uart")));
    const decode::DecodeResult shown = decode::InRadixes(result, config);
    // A5 is 10 * 16 + 5 = 165.
    QCOMPARE(shown.annotations[0].texts, QStringList{"165"});
    // Read as a hex value, "10" would have become 16.
    QCOMPARE(shown.annotations[1].texts, QStringList{"10"}); // bits, not a data value
    QCOMPARE(shown.annotations[2].texts, QStringList{"41"}); // uart has its own option for it
}

QTEST_GUILESS_MAIN(AnnotationTableTest)
#include "test_annotationtable.moc"
