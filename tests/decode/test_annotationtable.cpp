// SPDX-License-Identifier: GPL-3.0-or-later
// The table's CSV form, times in the rate's unit, over hand-made annotations.
#include "decode/AnnotationTable.h"
#include "decode/DecoderClient.h"

#include <QTest>

class AnnotationTableTest : public QObject {
    Q_OBJECT

private slots:
    // The row names come from the catalog, which the decoder process brings.
    void initTestCase() { QVERIFY(!decode::DecoderClient().Start()); }
    void csvQuotesWhatNeedsIt();
};

void AnnotationTableTest::csvQuotesWhatNeedsIt()
{
    decode::DecodeResult result;
    result.annotations.push_back({3, 5, 0, 0, QStringLiteral("uart"), 1, 0, {QStringLiteral("Er sagte \"ja\""), "E"}});
    result.annotations.push_back({7, 9, 0, 0, QStringLiteral("uart"), 1, 0, {QStringLiteral("a,b")}});
    result.annotations.push_back({10, 12, 0, 0, QStringLiteral("uart"), 1, 0, {QStringLiteral("zwei\nZeilen")}});
    const QString csv = QString::fromUtf8(decode::AnnotationCsv(result, 13));
    QCOMPARE(csv, QStringLiteral("Startsample,Endsample,Startzeit (ms),Endzeit (ms),Dekoder,Zeile,Text\n"
                                 "3,5,48,80,uart,RX,\"Er sagte \"\"ja\"\"\"\n"
                                 "7,9,112,144,uart,RX,\"a,b\"\n"
                                 "10,12,160,192,uart,RX,\"zwei\nZeilen\"\n"));
}

QTEST_GUILESS_MAIN(AnnotationTableTest)
#include "test_annotationtable.moc"
