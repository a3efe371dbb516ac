// SPDX-License-Identifier: GPL-3.0-or-later
// Which format a store writes: the filter, unless the name carries one of our extensions.
#include "interchange/StoreFormat.h"

#include <QTest>

using interchange::StoreFormat;

// Registers the enum with Qt's metatype system, through which addColumn and QFETCH carry a
// column's values. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(interchange::StoreFormat)

class StoreFormatTest : public QObject {
    Q_OBJECT

private slots:
    void filters();
    void format_data();
    void format();
};

void StoreFormatTest::filters()
{
    // A list comparison, so the order of the filters counts as well as their text.
    QCOMPARE(interchange::StoreFileFilters(),
             (QStringList{"Sampling File (*.dat)", "Value Change Dump (*.vcd)", "sigrok-Sitzung (*.sr)",
                          "CSV-Tabelle (*.csv)", "PNG-Bild der Ansicht (*.png)"}));
}

void StoreFormatTest::format_data()
{
    // Each row gives a path, the chosen filter and the format that must come out; format() runs
    // once per row.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<StoreFormat>("format");
    const QString dat = QStringLiteral("Sampling File (*.dat)");
    const QString vcd = QStringLiteral("Value Change Dump (*.vcd)");
    const QString sr = QStringLiteral("sigrok-Sitzung (*.sr)");
    const QString csv = QStringLiteral("CSV-Tabelle (*.csv)");
    const QString png = QStringLiteral("PNG-Bild der Ansicht (*.png)");

    // The filter decides for names without one of our extensions.
    QTest::newRow("no extension, dat") << "/tmp/capture" << dat << StoreFormat::SamplingFile;
    QTest::newRow("no extension, vcd") << "/tmp/capture" << vcd << StoreFormat::Vcd;
    QTest::newRow("no extension, sr") << "/tmp/capture" << sr << StoreFormat::SigrokSession;
    QTest::newRow("no extension, csv") << "/tmp/capture" << csv << StoreFormat::Csv;
    QTest::newRow("no extension, png") << "/tmp/capture" << png << StoreFormat::Png;
    // .txt belongs to none of the formats, so it counts like a missing extension.
    QTest::newRow("foreign extension") << "/tmp/capture.txt" << csv << StoreFormat::Csv;
    // Only the file name may be searched: the ".vcd" here belongs to the folder, and a search of
    // the whole path would pick the wrong writer.
    QTest::newRow("extension only in the folder") << "/tmp/x.vcd/capture" << png << StoreFormat::Png;
    // The extension is what follows the last dot, here "bak", which is not one of ours.
    QTest::newRow("extension inside the name") << "/tmp/capture.vcd.bak" << dat << StoreFormat::SamplingFile;
    // A filter text that matches no format falls back to the sampling file.
    QTest::newRow("unknown filter") << "/tmp/capture"
                                    << "All (*)" << StoreFormat::SamplingFile;

    // Our extensions decide over the filter, in any case.
    QTest::newRow("vcd under dat") << "/tmp/x.vcd" << dat << StoreFormat::Vcd;
    QTest::newRow("VCD under dat") << "/tmp/x.VCD" << dat << StoreFormat::Vcd;
    QTest::newRow("dat under vcd") << "/tmp/x.Dat" << vcd << StoreFormat::SamplingFile;
    QTest::newRow("sr under csv") << "/tmp/x.SR" << csv << StoreFormat::SigrokSession;
    QTest::newRow("csv under png") << "/tmp/x.csv" << png << StoreFormat::Csv;
    QTest::newRow("png under sr") << "/tmp/x.pNg" << sr << StoreFormat::Png;
    // The counterpart to ".vcd.bak": with two of our extensions the last one wins, over the
    // earlier one and over the filter.
    QTest::newRow("last extension counts") << "/tmp/x.png.csv" << dat << StoreFormat::Csv;
}

void StoreFormatTest::format()
{
    QFETCH(QString, path);
    QFETCH(QString, filter);
    QFETCH(StoreFormat, format);
    QCOMPARE(interchange::StoreFormatFor(path, filter), format);
}

// No application object is created, so the functions tested here have to work without one.
QTEST_APPLESS_MAIN(StoreFormatTest)
#include "test_storeformat.moc"
