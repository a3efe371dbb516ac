// SPDX-License-Identifier: GPL-3.0-or-later
// quelvarin-cli's output for programs: JSON read back with Qt's reader and CSV split by its header,
// each equal to the text output, decode against sigrok-cli, and compare's ranges and exit codes.
#include "capture/CaptureHistory.h"
#include "capture/FileStore.h"
#include "capture/SamplingFile.h"
#include "sim/Answer.h"
#include "tests/cli/CliBench.h"
#include "tests/decode/Reference.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// The tests mostly run one command in several formats and hold the results against each other,
// entry by entry. Text serves as the yardstick where a table or list exists, so a change to its
// wording or column order has to be followed here.
class CliOutputsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void decodeJsonMatchesReference();
    void decodeFormatsAgree();
    void measureFormatsAgree();
    void portsFormatsAgree();
    void compareRanges_data();
    void compareRanges();
    void compareKeptCaptures();

private:
    QString Store(const QString& name, const capture::SampleArray& samples, int triggerPos = 0);
    std::unique_ptr<testcli::CliBench> bench_;
};

namespace {

// Broken JSON gives a warning and an empty array, not a failure at this point. The callers that
// compare the number of entries with the text output then fail on the count.
QJsonArray JsonArray(const QByteArray& output)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(output, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        qWarning("not a JSON array: %s", qPrintable(error.errorString()));
    return document.array();
}

// One CSV line split into its fields: a quoted field may hold commas and doubled quotes.
QStringList CsvFields(const QString& line)
{
    // The list starts with one empty field so that last() is valid from the first character on. An
    // empty line thus gives one empty field, and "a,,b" gives three with an empty one in the
    // middle.
    QStringList fields{QString()};
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        // This case has to come before the plain quote, which would otherwise end the field at the
        // first of two quotes. The line "x ""y"", z",5 gives the fields x "y", z and 5: each pair
        // adds one quote, and the comma inside the quotes is kept as text.
        if (quoted && c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
            fields.last() += c;
            ++i;
        } else if (c == u'"') {
            quoted = !quoted;
        } else if (c == u',' && !quoted) {
            fields << QString();
        } else {
            fields.last() += c;
        }
    }
    return fields;
}

// CSV rows as field maps, by the header line.
std::vector<QHash<QString, QString>> CsvRows(const QByteArray& output)
{
    // Lines are split before quotes are looked at, so a record must stay on one line: a line break
    // inside a quoted field would tear it in two.
    QStringList lines = QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts);
    std::vector<QHash<QString, QString>> rows;
    if (lines.isEmpty())
        return rows;
    const QStringList header = CsvFields(lines.takeFirst());
    for (const QString& line : lines) {
        const QStringList cells = CsvFields(line);
        QHash<QString, QString> row;
        // The header decides which cells are read. A line that is too short gives empty strings
        // for the missing cells, and cells beyond the header are dropped.
        for (qsizetype i = 0; i < header.size(); ++i)
            row[header[i]] = cells.value(i);
        rows.push_back(row);
    }
    return rows;
}

// A cell of the window's table in SI units: "12,5 µs", "100 kHz", "50 %"; NaN for the dash.
double TableValue(const QString& cell)
{
    static const QHash<QString, double> units{
        {QStringLiteral("µs"), 1e-6}, {QStringLiteral("ms"), 1e-3}, {QStringLiteral("s"), 1}, {QStringLiteral("Hz"), 1},
        {QStringLiteral("kHz"), 1e3}, {QStringLiteral("MHz"), 1e6}, {QStringLiteral("%"), 1}};
    // A value and its unit are parted by one space. The dash has none, gives a single part and so
    // becomes NaN.
    const QStringList parts = cell.split(u' ');
    if (parts.size() != 2)
        return NAN;
    return QString(parts[0]).replace(u',', u'.').replace(QChar(0x2212), u'-').toDouble() * units.value(parts[1]);
}

} // namespace

// Runs before each test and each data row, so a bench is not carried over from one to the next.
void CliOutputsTest::init()
{
    bench_ = std::make_unique<testcli::CliBench>();
}

// Gives the path for use as an argument, or an empty string when storing fails: StoreFile's result
// is true in a condition on failure, not on success.
QString CliOutputsTest::Store(const QString& name, const capture::SampleArray& samples, int triggerPos)
{
    const QString path = bench_->Path(name);
    if (capture::StoreFile(path, capture::ToByteArray(capture::EncodeSamplingFile(0, triggerPos, samples))))
        return {};
    return path;
}

void CliOutputsTest::decodeJsonMatchesReference()
{
    if (testdecode::ReferenceProgram().isEmpty())
        QSKIP("sigrok-cli is not installed");
    const sim::Answer demo = sim::MakeAnswer(0, 0);
    const QString uart = QStringLiteral("uart:rx=CH0:baudrate=100000");
    const auto reference = testdecode::ReferenceDecode(demo.Samples, 0, uart, QStringLiteral("uart=rx-data"));
    // At least 16 annotations are asked for, so that two empty results cannot pass as equal.
    QVERIFY(reference && reference->size() >= 16);

    const QString input = Store(QStringLiteral("demo.dat"), demo.Samples);
    const testcli::Outcome outcome =
        bench_->Run({QStringLiteral("decode"), input, QStringLiteral("-P"), uart, QStringLiteral("--format"),
                     QStringLiteral("json"), QStringLiteral("-A"), QStringLiteral("uart=rx-data")});
    QCOMPARE(outcome.exitCode, 0);
    std::vector<testdecode::ReferenceAnnotation> ours;
    for (const QJsonValue& value : JsonArray(outcome.output)) {
        const QJsonObject annotation = value.toObject();
        QCOMPARE(annotation[u"file"].toString(), input);
        QCOMPARE(annotation[u"decoder"].toString(), QStringLiteral("uart"));
        QCOMPARE(annotation[u"class"].toString(), QStringLiteral("rx-data"));
        const qint64 start = annotation[u"start"].toInteger();
        QCOMPARE(annotation[u"start_s"].toDouble(), double(start) * 1e-6); // 1 µs a sample, trigger at 0
        // An annotation can carry several texts; the first is the one compared with the reference,
        // as it is with the text output in decodeFormatsAgree.
        ours.push_back({start, annotation[u"end"].toInteger(), annotation[u"texts"].toArray().first().toString()});
    }
    // The vectors are compared element by element, so the order of the annotations counts as well
    // as their content.
    QCOMPARE(ours, *reference);
}

void CliOutputsTest::decodeFormatsAgree()
{
    const sim::Answer demo = sim::MakeAnswer(0, 0);
    // Both files hold the same samples and trigger, so their annotations differ in nothing but the
    // file name. Mixing up the files would show there and nowhere else.
    const QString first = Store(QStringLiteral("a.dat"), demo.Samples, 100);
    const QString second = Store(QStringLiteral("b.dat"), demo.Samples, 100);
    const QStringList run{QStringLiteral("decode"),
                          first,
                          second,
                          QStringLiteral("-P"),
                          QStringLiteral("uart:rx=CH0:baudrate=100000"),
                          QStringLiteral("-P"),
                          QStringLiteral("uart:rx=CH0:baudrate=100000:format=ascii"),
                          QStringLiteral("-P"),
                          QStringLiteral("spi:clk=CH3:mosi=CH4:cs=CH5"),
                          QStringLiteral("-A"),
                          QStringLiteral("uart-2=rx-data,spi=mosi-data")};
    // The three runs share all arguments but the format, so a difference between them can come
    // from the output alone.
    const testcli::Outcome text = bench_->Run(run);
    const testcli::Outcome json = bench_->Run(run + QStringList{QStringLiteral("--format"), QStringLiteral("json")});
    const testcli::Outcome csv = bench_->Run(run + QStringList{QStringLiteral("--format"), QStringLiteral("csv")});
    QCOMPARE(text.exitCode, 0);
    QCOMPARE(json.exitCode, 0);
    QCOMPARE(csv.exitCode, 0);

    // "FILE: START-END DECODER CLASS: TEXT"
    static const QRegularExpression line(QStringLiteral("^(.+): (\\d+)-(\\d+) (\\S+) (\\S+): (.*)$"));
    const QStringList lines = QString::fromUtf8(text.output).split(u'\n', Qt::SkipEmptyParts);
    const QJsonArray objects = JsonArray(json.output);
    const auto rows = CsvRows(csv.output);
    // The counts are compared before the loop because one index is used for all three outputs;
    // with fewer rows than lines, rows would be read past its end.
    QCOMPARE(objects.size(), lines.size());
    QCOMPARE(qsizetype(rows.size()), lines.size());
    QSet<QString> decoders;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch match = line.match(lines[i]);
        QVERIFY2(match.hasMatch(), qPrintable(lines[i]));
        const QJsonObject object = objects[i].toObject();
        const QHash<QString, QString>& row = rows[std::size_t(i)];
        QCOMPARE(object[u"file"].toString(), match.captured(1));
        QCOMPARE(object[u"start"].toInteger(), match.captured(2).toLongLong());
        QCOMPARE(object[u"end"].toInteger(), match.captured(3).toLongLong());
        QCOMPARE(object[u"decoder"].toString(), match.captured(4));
        QCOMPARE(object[u"class"].toString(), match.captured(5));
        QCOMPARE(object[u"texts"].toArray().first().toString(), match.captured(6));
        // The trigger at sample 100: 1 µs a sample after it.
        QCOMPARE(object[u"end_s"].toDouble(), double(match.captured(3).toLongLong() - 100) * 1e-6);
        QCOMPARE(row[QStringLiteral("file")], match.captured(1));
        QCOMPARE(row[QStringLiteral("start")], match.captured(2));
        QCOMPARE(row[QStringLiteral("end")], match.captured(3));
        QCOMPARE(row[QStringLiteral("decoder")], match.captured(4));
        QCOMPARE(row[QStringLiteral("class")], match.captured(5));
        QCOMPARE(row[QStringLiteral("text")], match.captured(6));
        // The JSON time has just been checked against the sample number, so it vouches for the CSV
        // one. An end at sample 350 gives (350 - 100) * 1e-6, that is 0.00025 s, and an end before
        // the trigger gives a negative time.
        QCOMPARE(row[QStringLiteral("end_s")].toDouble(), object[u"end_s"].toDouble());
        // The folder is cut off, leaving entries such as "a.dat uart-2". The set drops repeats, so
        // it tells which pairs of file and decoder occurred, not how often.
        decoders.insert(match.captured(1).section(u'/', -1) + u' ' + match.captured(4));
    }
    // Only the second uart and spi, in both files; the first uart is not chosen by -A.
    QCOMPARE(decoders, (QSet<QString>{QStringLiteral("a.dat uart-2"), QStringLiteral("a.dat spi"),
                                      QStringLiteral("b.dat uart-2"), QStringLiteral("b.dat spi")}));
}

void CliOutputsTest::measureFormatsAgree()
{
    const QString input = Store(QStringLiteral("demo.dat"), sim::MakeAnswer(0, 0).Samples);
    // JSON and CSV get the same file twice, to show that the results of several files follow one
    // another in one array and under one header. The text run gets it once, so that its lines can
    // be indexed by channel.
    const QStringList run{QStringLiteral("measure"),
                          input,
                          input,
                          QStringLiteral("--from"),
                          QStringLiteral("100"),
                          QStringLiteral("--to"),
                          QStringLiteral("1300")};
    const testcli::Outcome text = bench_->Run({QStringLiteral("measure"), input, QStringLiteral("--from"),
                                               QStringLiteral("100"), QStringLiteral("--to"), QStringLiteral("1300")});
    const testcli::Outcome json = bench_->Run(run + QStringList{QStringLiteral("--format"), QStringLiteral("json")});
    const testcli::Outcome csv = bench_->Run(run + QStringList{QStringLiteral("--format"), QStringLiteral("csv")});
    QCOMPARE(text.exitCode, 0);
    QCOMPARE(json.exitCode, 0);
    QCOMPARE(csv.exitCode, 0);
    // The first two lines stand above the channels and are dropped, which leaves line n for
    // channel n.
    const QStringList lines = QString::fromUtf8(text.output).split(u'\n', Qt::SkipEmptyParts).mid(2); // CH 0 ..
    const QJsonArray objects = JsonArray(json.output);
    const auto rows = CsvRows(csv.output);
    QCOMPARE(lines.size(), 8);
    QCOMPARE(objects.size(), 16); // both files
    QCOMPARE(rows.size(), std::size_t(16));
    // The order must be that of the table's columns, since cell f + 1 is compared with field f;
    // cell 0 is the channel name. The first two fields are plain counts without a unit, which is
    // why the loop treats f < 2 differently.
    const QStringList fields{QStringLiteral("rising"),      QStringLiteral("falling"),    QStringLiteral("period_min"),
                             QStringLiteral("period_avg"),  QStringLiteral("period_max"), QStringLiteral("frequency"),
                             QStringLiteral("high_min"),    QStringLiteral("high_avg"),   QStringLiteral("high_max"),
                             QStringLiteral("low_min"),     QStringLiteral("low_avg"),    QStringLiteral("low_max"),
                             QStringLiteral("duty_percent")};
    // Counts the dashes met, so that the test can tell at the end whether the branch for missing
    // values was run at all.
    int nulls = 0;
    for (int channel = 0; channel < 8; ++channel) {
        const QStringList cells = lines[channel].split(u'\t');
        QCOMPARE(cells[0], QStringLiteral("CH %1").arg(channel));
        // Eight entries a file in channel order: channel 3 is entry 3 for the first copy and entry
        // 11 for the second, and both must match the same table line.
        for (const int copy : {channel, channel + 8}) {
            const QJsonObject object = objects[copy].toObject();
            const QHash<QString, QString>& row = rows[std::size_t(copy)];
            QCOMPARE(object[u"channel"].toInt(), channel);
            QCOMPARE(object[u"file"].toString(), input);
            QCOMPARE(object[u"first"].toInt(), 100);
            QCOMPARE(object[u"last"].toInt(), 1300);
            for (qsizetype f = 0; f < fields.size(); ++f) {
                const QString cell = cells[f + 1];
                const QJsonValue value = object[fields[f]];
                // A value that could not be measured is a dash in the table, null in JSON and an
                // empty cell in CSV. It must not turn into 0, which would read as a measurement.
                if (cell == QString(QChar(0x2014))) {
                    QVERIFY2(value.isNull(), qPrintable(fields[f]));
                    QCOMPARE(row[fields[f]], QString());
                    ++nulls;
                    continue;
                }
                const double shown = f < 2 ? cell.toDouble() : TableValue(cell);
                // The table keeps three decimals in the unit it shows, one for a share.
                const double unit = f < 2 ? 1 : TableValue(QStringLiteral("1 ") + cell.section(u' ', 1));
                // Half of the last decimal shown, the most that rounding can shift a value. For
                // "12,346 µs" the JSON value may be off by 0.0005 µs, so 12.3456 µs passes and
                // 12.3449 µs does not. For the counts it is far below one, so they must be equal.
                const double step = fields[f] == u"duty_percent" ? 0.05 : 0.0005;
                // A cell that TableValue cannot read is NaN, and a comparison with NaN is false,
                // so it fails here too.
                QVERIFY2(std::abs(value.toDouble() - shown) <= step * unit,
                         qPrintable(QStringLiteral("CH %1 %2: %3 against %4")
                                        .arg(channel)
                                        .arg(fields[f], cell)
                                        .arg(value.toDouble())));
                QCOMPARE(row[fields[f]].toDouble(), value.toDouble());
            }
        }
    }
    QVERIFY(nulls > 0); // the slow counter has no whole period here
}

void CliOutputsTest::portsFormatsAgree()
{
    // The device is published before the first run, so all three listings have at least this port
    // to show.
    QVERIFY(bench_->Publish({}));
    const testcli::Outcome text = bench_->Run({QStringLiteral("ports")});
    const testcli::Outcome json =
        bench_->Run({QStringLiteral("ports"), QStringLiteral("--format"), QStringLiteral("json")});
    const testcli::Outcome csv =
        bench_->Run({QStringLiteral("ports"), QStringLiteral("--format"), QStringLiteral("csv")});
    QCOMPARE(text.exitCode, 0);
    QCOMPARE(json.exitCode, 0);
    QCOMPARE(csv.exitCode, 0);
    const QStringList lines = QString::fromUtf8(text.output).split(u'\n', Qt::SkipEmptyParts);
    const QJsonArray objects = JsonArray(json.output);
    const auto rows = CsvRows(csv.output);
    QCOMPARE(objects.size(), lines.size());
    QCOMPARE(qsizetype(rows.size()), lines.size());
    bool published = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QJsonObject object = objects[i].toObject();
        QVERIFY(lines[i].startsWith(object[u"port"].toString() + QStringLiteral(" — ")));
        QVERIFY(lines[i].contains(object[u"device"].toString()));
        QCOMPARE(rows[std::size_t(i)][QStringLiteral("port")], object[u"port"].toString());
        QCOMPARE(rows[std::size_t(i)][QStringLiteral("state")], object[u"state"].toString());
        // The text names the state at the end of the line unless the port is free. For a free port
        // both sides are false, for another state both are true, so a state missing from the text
        // fails as well as a needless "free".
        QCOMPARE(lines[i].endsWith(QStringLiteral(" — ") + object[u"state"].toString()),
                 object[u"state"].toString() != u"free");
        // Without this flag the loop would also pass on lists that agree but lack the published
        // port.
        if (object[u"port"].toString() == u"COM6:19200,N,8,1") {
            published = true;
            QCOMPARE(object[u"device"].toString(), bench_->Device().SlavePath());
            QCOMPARE(object[u"link"].toBool(), true);
            QCOMPARE(rows[std::size_t(i)][QStringLiteral("link")], QStringLiteral("true"));
        }
    }
    QVERIFY(published);
}

void CliOutputsTest::compareRanges_data()
{
    QTest::addColumn<QString>("channels");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("all channels") << QStringLiteral("0-7") << QStringLiteral("CH 0: 1999\nCH 3: 10-19,30\nCH 7: 0-1\n")
                                  << 1;
    QTest::newRow("some") << QStringLiteral("0,2-5") << QStringLiteral("CH 0: 1999\nCH 3: 10-19,30\n") << 1;
    // The files differ in channels 0, 3 and 7 alone. A choice that leaves out all three gives no
    // output and exit code 0, although the files are not equal.
    QTest::newRow("none of those differing") << QStringLiteral("1-2,4-6") << QString() << 0;
}

void CliOutputsTest::compareRanges()
{
    QFETCH(QString, channels);
    QFETCH(QString, text);
    QFETCH(int, exitCode);
    capture::SampleArray a{};
    // The product is cut to eight bits, so sample 100 holds 700 - 512 = 188. The values merely
    // give the channels some changes; the expected ranges come from the bits flipped below.
    for (int i = 0; i < capture::SampleCount; ++i)
        a[std::size_t(i)] = std::uint8_t(i * 7);
    capture::SampleArray b = a;
    // Bit n is channel n, so 0x01 is CH 0, 0x08 CH 3 and 0x80 CH 7. The flips cover the first and
    // the last sample, a run of ten that must join into 10-19, and the lone sample 30, which is
    // shown without a dash.
    b[1999] ^= 0x01;
    for (int i = 10; i < 20; ++i)
        b[std::size_t(i)] ^= 0x08;
    b[30] ^= 0x08;
    b[0] ^= 0x80;
    b[1] ^= 0x80;
    const QString first = Store(QStringLiteral("a.dat"), a);
    const QString second = Store(QStringLiteral("b.dat"), b);
    const QStringList run{QStringLiteral("compare"), first, second, QStringLiteral("--channels"), channels};
    const testcli::Outcome shown = bench_->Run(run);
    QCOMPARE(shown.exitCode, exitCode);
    QCOMPARE(QString::fromUtf8(shown.output), text);

    const testcli::Outcome json = bench_->Run(run + QStringList{QStringLiteral("--format"), QStringLiteral("json")});
    QCOMPARE(json.exitCode, exitCode);
    QString fromJson;
    for (const QJsonValue& value : JsonArray(json.output)) {
        const QJsonObject range = value.toObject();
        const int from = range[u"first"].toInt();
        const int to = range[u"last"].toInt();
        fromJson += QStringLiteral("%1 %2-%3\n").arg(range[u"channel"].toInt()).arg(from).arg(to);
    }
    // Brings the text into the form built from the JSON, one range a line. "CH 3: 10-19,30"
    // becomes "3 10-19" and "3 30-30": without a dash, the first and the last section are both the
    // whole number. A single character is taken as the channel, which is enough for 0 to 7.
    QString fromText;
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts))
        for (const QString& range : line.section(QStringLiteral(": "), 1).split(u','))
            fromText +=
                QStringLiteral("%1 %2-%3\n").arg(line.mid(3, 1), range.section(u'-', 0, 0), range.section(u'-', -1));
    QCOMPARE(fromJson, fromText);

    const testcli::Outcome same = bench_->Run({QStringLiteral("compare"), first, first});
    QCOMPARE(same.exitCode, 0);
    QCOMPARE(same.output, QByteArray());
    const testcli::Outcome unreadable =
        bench_->Run({QStringLiteral("compare"), first, bench_->Path(QStringLiteral("none.dat"))});
    // An unreadable file has an exit code of its own, so a script can tell it from 1 for a
    // difference and 0 for none.
    QCOMPARE(unreadable.exitCode, 2);
}

void CliOutputsTest::compareKeptCaptures()
{
    QTemporaryDir data;
    // The test keeps its captures in a temporary folder instead of the user's own. The variable is
    // set before DefaultFolder is called, and the program inherits it. A null value here means it
    // was not set before, which is not the same as set but empty.
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    capture::SampleArray older{};
    capture::SampleArray newer{};
    newer[5] = 0x04;
    capture::CaptureHistory history(capture::CaptureHistory::DefaultFolder());
    QVERIFY(!history.Keep({older, 0, 0, 0}, QDateTime::currentDateTime(), QStringLiteral("COM6"), 0));
    // One second later than the first, so the order by time is clear: @1 is this newer capture and
    // @2 the older one, as the comparison with older.dat confirms.
    QVERIFY(!history.Keep({newer, 0, 0, 0}, QDateTime::currentDateTime().addSecs(1), QStringLiteral("COM6"), 0));
    const QString file = Store(QStringLiteral("older.dat"), older);

    const testcli::Outcome kept = bench_->Run({QStringLiteral("compare"), QStringLiteral("@1"), QStringLiteral("@2")});
    const testcli::Outcome withFile = bench_->Run({QStringLiteral("compare"), QStringLiteral("@2"), file});
    const testcli::Outcome beyond = bench_->Run({QStringLiteral("compare"), QStringLiteral("@3"), file});
    // Put back before the results are checked, because a failing QCOMPARE returns from the
    // function at once and would leave later tests with the temporary folder.
    before.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", before);
    QCOMPARE(kept.exitCode, 1);
    // The captures differ in one bit: 0x04 is bit 2, so CH 2 at sample 5.
    QCOMPARE(QString::fromUtf8(kept.output), QStringLiteral("CH 2: 5\n"));
    QCOMPARE(withFile.exitCode, 0);
    QCOMPARE(beyond.exitCode, 2);
    QVERIFY2(beyond.errors.contains(QStringLiteral("no capture @3: 2 kept")), qPrintable(beyond.errors));
}

QTEST_GUILESS_MAIN(CliOutputsTest)
#include "test_clioutputs.moc"
