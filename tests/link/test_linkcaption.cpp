// SPDX-License-Identifier: GPL-3.0-or-later
// The caption that tells whether the link is up, on connecting and on losing the line.
#include "link/LinkCaption.h"

#include <QTest>

// Runs devlink::LinkCaption on a window title and an optional port text, and compares the new
// title. A port gives " <=> " and the port text at the end, no port gives " | disconnected".
class LinkCaptionTest : public QObject {
    Q_OBJECT

private slots:
    void caption_data();
    void caption();
};

void LinkCaptionTest::caption_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("after");
    QTest::newRow("connected") << "Quelvarin V1.19" << true << "Quelvarin V1.19 <=> COM6:19200,N,8,1";
    QTest::newRow("not connected") << "Quelvarin V1.19" << false << "Quelvarin V1.19 | disconnected";
    // The old link part is replaced, not added to, so a title can pass through the function again
    // and again without growing.
    QTest::newRow("line lost") << "Quelvarin V1.19 <=> COM6:19200,N,8,1" << false << "Quelvarin V1.19 | disconnected";
    QTest::newRow("empty title") << "" << false << " | disconnected";
    QTest::newRow("reconnected") << "Quelvarin V1.19 | disconnected" << true << "Quelvarin V1.19 <=> COM6:19200,N,8,1";
    QTest::newRow("lost twice") << "Quelvarin V1.19 | disconnected" << false << "Quelvarin V1.19 | disconnected";
    // The earlier port need not match the new one: whatever followed " <=> " is dropped.
    QTest::newRow("another port") << "Quelvarin V1.19 <=> /dev/ttyUSB0" << true
                                  << "Quelvarin V1.19 <=> COM6:19200,N,8,1";
}

void LinkCaptionTest::caption()
{
    QFETCH(QString, before);
    QFETCH(bool, connected);
    QFETCH(QString, after);
    // An empty optional, not an empty string, stands for a link that is down.
    const std::optional<QString> port =
        connected ? std::optional<QString>(QStringLiteral("COM6:19200,N,8,1")) : std::nullopt;
    QCOMPARE(devlink::LinkCaption(before, port), after);
}

QTEST_APPLESS_MAIN(LinkCaptionTest)
#include "test_linkcaption.moc"
