// SPDX-License-Identifier: GPL-3.0-or-later
// The small texts quelvarin-cli reads (channel lists, numbered names, format names), the
// -A choice with instance names, and the rows for programs.
#include "cli/AnnotationChoice.h"
#include "cli/ArgumentTexts.h"
#include "cli/Records.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Feeds short argument texts to the cli functions and compares the parsed value, or the refusal,
// with a table. The tests of instance names and of the -A choice first turn -P texts into a decode
// configuration through Config, which looks decoders up in FakeDecoder. The choice is then asked
// about each stack and class in turn, and the answers are joined to one text. The last test writes
// the same records as CSV and as JSON.
class ArgumentTextsTest : public QObject {
    Q_OBJECT

private slots:
    void channelLists_data();
    void channelLists();
    void numberedNames_data();
    void numberedNames();
    void formatNames();
    void instanceNames();
    void annotationChoice_data();
    void annotationChoice();
    void records();
};

void ArgumentTextsTest::channelLists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("channels"); // -1: refused
    // Channel n is bit n of the result, so channel 3 gives 1 << 3 = 0x08.
    QTest::newRow("one") << QStringLiteral("3") << 0x08;
    // Channel 0 gives 0x01 and channels 2 to 5 give 0x3C, together 0x3D.
    QTest::newRow("list and range") << QStringLiteral("0,2-5") << 0x3D;
    QTest::newRow("all") << QStringLiteral("0-7") << 0xFF;
    QTest::newRow("range of one") << QStringLiteral("6-6") << 0x40;
    // Channel 2 is named twice but its bit is set once: 0x0E, where adding would give 0x12.
    QTest::newRow("overlap") << QStringLiteral("1-3,2") << 0x0E;
    QTest::newRow("channel 8") << QStringLiteral("8") << -1;
    // A range is refused when it runs downwards, not turned round.
    QTest::newRow("reversed range") << QStringLiteral("5-2") << -1;
    QTest::newRow("empty item") << QStringLiteral("1,,2") << -1;
    QTest::newRow("empty") << QString() << -1;
    QTest::newRow("blank") << QStringLiteral("1, 2") << -1;
    QTest::newRow("open range") << QStringLiteral("2-") << -1;
}

void ArgumentTextsTest::channelLists()
{
    QFETCH(QString, text);
    QFETCH(int, channels);
    const auto parsed = cli::ChannelsFromText(text);
    QCOMPARE(parsed ? int(*parsed) : -1, channels);
}

void ArgumentTextsTest::numberedNames_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name"); // empty: not a numbered name
    QTest::newRow("zero padded") << QStringLiteral("cap-%03d.dat") << 7 << QStringLiteral("cap-007.dat");
    // The width is a minimum: a longer number is written in full, not cut.
    QTest::newRow("wider than the width") << QStringLiteral("cap-%03d.dat") << 1234 << QStringLiteral("cap-1234.dat");
    QTest::newRow("plain") << QStringLiteral("%d.vcd") << 12 << QStringLiteral("12.vcd");
    QTest::newRow("space padded") << QStringLiteral("r%4d.sr") << 5 << QStringLiteral("r   5.sr");
    QTest::newRow("a percent sign") << QStringLiteral("100%%-%d.dat") << 2 << QStringLiteral("100%-2.dat");
    QTest::newRow("no field") << QStringLiteral("cap.dat") << 1 << QString();
    QTest::newRow("two fields") << QStringLiteral("%d-%d.dat") << 1 << QString();
    QTest::newRow("another conversion") << QStringLiteral("%s-%d.dat") << 1 << QString();
    // The percent sign is followed by a minus, which is neither a second percent sign nor a number
    // field.
    QTest::newRow("a lone percent") << QStringLiteral("5%-%d.dat") << 1 << QString();
    // The two percent signs make one literal sign and the d is plain text, so no field is left.
    QTest::newRow("an escaped field") << QStringLiteral("%%d.dat") << 1 << QString();
    // A width has one digit; in %03d the 0 asks for zero padding and the 3 is the width.
    QTest::newRow("width of two digits") << QStringLiteral("%10d.dat") << 1 << QString();
}

void ArgumentTextsTest::numberedNames()
{
    QFETCH(QString, pattern);
    QFETCH(int, number);
    QFETCH(QString, name);
    // The empty name marks a pattern to refuse, and NumberedName is called only for patterns that
    // pass.
    QCOMPARE(cli::IsNumberedName(pattern), !name.isEmpty());
    if (!name.isEmpty())
        QCOMPARE(cli::NumberedName(pattern, number), name);
}

void ArgumentTextsTest::formatNames()
{
    QCOMPARE(cli::StoreFormatNamed(QStringLiteral("dat")), interchange::StoreFormat::SamplingFile);
    // Store formats are matched without regard to case, unlike the output styles below, where JSON
    // is refused.
    QCOMPARE(cli::StoreFormatNamed(QStringLiteral("VCD")), interchange::StoreFormat::Vcd);
    QCOMPARE(cli::StoreFormatNamed(QStringLiteral("sr")), interchange::StoreFormat::SigrokSession);
    QCOMPARE(cli::StoreFormatNamed(QStringLiteral("csv")), interchange::StoreFormat::Csv);
    // The whole text has to be a format name: a file name or a trailing slash does not count.
    for (const char* refused : {"png", "", "x.dat", "dat/", "txt"})
        QVERIFY2(!cli::StoreFormatNamed(QLatin1String(refused)), refused);
    QCOMPARE(cli::OutputStyleFor(QStringLiteral("json")), cli::OutputStyle::Json);
    QCOMPARE(cli::OutputStyleFor(QStringLiteral("csv")), cli::OutputStyle::Csv);
    QCOMPARE(cli::OutputStyleFor(QStringLiteral("text")), cli::OutputStyle::Text);
    QVERIFY(!cli::OutputStyleFor(QStringLiteral("JSON")));
}

namespace {

// A decoder with two rows of three classes, shaped like an installed one, so no library is needed.
const decode::DecoderInfo* FakeDecoder(const QString& id)
{
    // Static, so the returned pointers stay valid until the program ends.
    static const std::vector<decode::DecoderInfo> decoders = [] {
        std::vector<decode::DecoderInfo> all;
        for (const char* name : {"uart", "spi"}) {
            decode::DecoderInfo info;
            info.id = QLatin1String(name);
            info.optionalChannels = {{QStringLiteral("rx"), {}, {}}};
            info.inputs = {QStringLiteral("logic")};
            info.annotationClasses = {QStringLiteral("rx-data"), QStringLiteral("rx-start"), QStringLiteral("warning")};
            // The numbers are indexes into annotationClasses: row rx covers rx-data and rx-start,
            // row warnings covers warning. The row rx shares its name with a channel, not with a
            // class.
            info.rows = {{QStringLiteral("rx"), {}, {0, 1}}, {QStringLiteral("warnings"), {}, {2}}};
            all.push_back(info);
        }
        return all;
    }();
    for (const decode::DecoderInfo& info : decoders)
        if (info.id == id)
            return &info;
    // Null tells the caller that no such decoder exists.
    return nullptr;
}

// For stacks known to be good: std::get throws when StacksFromArguments returned a fault text
// instead.
decode::DecodeConfig Config(const QStringList& stacks)
{
    return std::get<decode::DecodeConfig>(decode::StacksFromArguments(stacks, FakeDecoder));
}

} // namespace

void ArgumentTextsTest::instanceNames()
{
    const auto names = cli::InstanceNames(
        Config({QStringLiteral("uart:rx=CH0"), QStringLiteral("spi:rx=CH1"), QStringLiteral("uart:rx=CH2,uart")}));
    // A decoder that runs once keeps its plain id. One that runs more often is numbered from 1 in
    // the order given, and the count goes on across stacks: the third text holds uart-2 and, above
    // it, uart-3.
    QCOMPARE(names, (std::vector<QStringList>{{QStringLiteral("uart-1")},
                                              {QStringLiteral("spi")},
                                              {QStringLiteral("uart-2"), QStringLiteral("uart-3")}}));
}

void ArgumentTextsTest::annotationChoice_data()
{
    QTest::addColumn<QStringList>("choice");
    QTest::addColumn<QString>("shown"); // per stack:class of a grid of annotations, "" when refused
    QTest::addColumn<QString>("fault");
    // Stacks: 0 uart-1, 1 spi, 2 uart-2. Each annotation below is "stack:class".
    QTest::newRow("nothing asked") << QStringList{} << QStringLiteral("0:0 0:1 0:2 1:0 1:1 1:2 2:0 2:1 2:2")
                                   << QString();
    // rx-data is class 0 and uart-2 is stack 2, hence 2:0.
    QTest::newRow("one class of one instance")
        << QStringList{QStringLiteral("uart-2=rx-data")} << QStringLiteral("2:0") << QString();
    QTest::newRow("a decoder's id: all its instances")
        << QStringList{QStringLiteral("uart=warning")} << QStringLiteral("0:2 2:2") << QString();
    // A row name stands for its classes, so rx gives classes 0 and 1.
    QTest::newRow("a row") << QStringList{QStringLiteral("spi=rx")} << QStringLiteral("1:0 1:1") << QString();
    // Commas part the instances and colons the classes of one instance. uart-2 names no class and
    // so shows all three.
    QTest::newRow("several, split by commas and -A")
        << QStringList{QStringLiteral("spi=warning,uart-1=rx-start:rx-data"), QStringLiteral("uart-2")}
        << QStringLiteral("0:0 0:1 1:2 2:0 2:1 2:2") << QString();
    // The later plain spi widens the earlier choice, so class 2 is shown as well.
    QTest::newRow("all classes win over some")
        << QStringList{QStringLiteral("spi=rx"), QStringLiteral("spi")} << QStringLiteral("1:0 1:1 1:2") << QString();
    QTest::newRow("unknown class") << QStringList{QStringLiteral("spi=mosi")} << QString()
                                   << QStringLiteral("spi has no annotation class or row 'mosi'");
    QTest::newRow("decoder not run") << QStringList{QStringLiteral("i2c=data")} << QString()
                                     << QStringLiteral("-A names 'i2c', which no -P runs");
    // The configuration runs uart twice, so the numbers end at uart-2.
    QTest::newRow("instance not run") << QStringList{QStringLiteral("uart-3")} << QString()
                                      << QStringLiteral("-A names 'uart-3', which no -P runs");
}

void ArgumentTextsTest::annotationChoice()
{
    QFETCH(QStringList, choice);
    QFETCH(QString, shown);
    QFETCH(QString, fault);
    const decode::DecodeConfig config =
        Config({QStringLiteral("uart:rx=CH0"), QStringLiteral("spi:rx=CH1"), QStringLiteral("uart:rx=CH2")});
    const auto chosen = cli::AnnotationChoice::FromArguments(choice, config, FakeDecoder);
    if (!fault.isEmpty()) {
        QVERIFY(std::holds_alternative<QString>(chosen));
        QCOMPARE(std::get<QString>(chosen), fault);
        return;
    }
    QVERIFY(std::holds_alternative<cli::AnnotationChoice>(chosen));
    QStringList seen;
    // Walks the grid by stack and then by class, so the texts in the shown column have to be in
    // that order.
    for (int stack = 0; stack < 3; ++stack) {
        for (int kind = 0; kind < 3; ++kind) {
            decode::Annotation annotation;
            annotation.stack = stack;
            annotation.annotationClass = kind;
            if (std::get<cli::AnnotationChoice>(chosen).Shows(annotation))
                seen << QStringLiteral("%1:%2").arg(stack).arg(kind);
        }
    }
    QCOMPARE(seen.join(u' '), shown);
}

void ArgumentTextsTest::records()
{
    cli::Records records;
    records.Fields = {QStringLiteral("name"), QStringLiteral("count"), QStringLiteral("seconds"),
                      QStringLiteral("texts")};
    // A comma or a quote puts the CSV field in quotes, and each quote inside is doubled.
    records.Add({QStringLiteral("a,\"b\""), 3, 1.5e-05, QStringList{QStringLiteral("x"), QStringLiteral("y")}});
    // An invalid QVariant stands for no value: an empty field in CSV, null in JSON.
    records.Add({QStringLiteral("plain"), 0, QVariant(), QStringList{}});
    // A whole number of seconds is written as 100000, without an exponent, while 1.5e-05 keeps its
    // own.
    records.Add({QStringLiteral("whole"), 1, 100000.0, QStringList{}});
    // The texts column holds lists and is left out of the CSV, header included; the JSON below has
    // it.
    QCOMPARE(cli::RecordsCsv(records), QByteArray("name,count,seconds\n"
                                                  "\"a,\"\"b\"\"\",3,1.5e-05\n"
                                                  "plain,0,\n"
                                                  "whole,1,100000\n"));
    // Parsed back instead of compared as text, so spacing and the order of keys do not matter.
    const QJsonArray rows = QJsonDocument::fromJson(cli::RecordsJson(records)).array();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0][u"name"].toString(), QStringLiteral("a,\"b\""));
    QCOMPARE(rows[0][u"seconds"].toDouble(), 1.5e-05);
    QCOMPARE(rows[0][u"texts"].toArray().size(), 2);
    // A missing key would be undefined, not null, in Qt's JSON, so this also shows that the key is
    // written.
    QVERIFY(rows[1][u"seconds"].isNull());
    QCOMPARE(rows[2][u"count"].toInt(), 1);
    QCOMPARE(rows[2][u"seconds"].toDouble(), 100000.0);
}

QTEST_GUILESS_MAIN(ArgumentTextsTest)
#include "test_argumenttexts.moc"
