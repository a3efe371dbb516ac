// SPDX-License-Identifier: GPL-3.0-or-later
// Under a real X server: what a read-out field shows on screen, drawn from glyphs or copied back
// from what it painted before, is pixel for pixel what a line edit set up alike shows.
#include "platform/ReadoutEdit.h"
#include "tests/platform/ReadoutLooks.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

using testreadout::Look;
using testreadout::Pair;

namespace {

// Watches a field as an event filter. Returning false passes every event on, so counting does not
// keep the field from painting.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// Grabs the field's whole window from the screen instead of rendering the widget, so the
// comparison sees what reached the display. Both sides are brought to RGB32 before they are
// compared. The crop takes widget coordinates as pixels, which holds at a device pixel ratio of 1.
QImage OnScreen(QLineEdit* field)
{
    QWidget* window = field->window();
    const QImage whole = window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    return whole.copy(QRect(field->mapTo(window, QPoint()), field->size()));
}

} // namespace

class ReadoutEditX11Test : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this first and skips the other tests if it fails, so nothing is compared on
    // another platform plugin.
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    void sameOnScreen()
    {
        const QList<Look> looks = testreadout::WindowLooks();
        for (const Look& look : {looks[1], looks[2], looks[6], looks[7]}) {
            Pair pair(look);
            QWidget* shown = pair.readout->Holder();
            QWidget* plain = pair.plain->Holder();
            // The two windows start 300 pixels apart so that neither covers the other while it is
            // grabbed.
            shown->move(100, 100);
            plain->move(400, 100);
            shown->show();
            plain->show();
            QVERIFY(QTest::qWaitForWindowExposed(shown));
            QVERIFY(QTest::qWaitForWindowExposed(plain));
            PaintCounter shownPaints, plainPaints;
            pair.readout->Field()->installEventFilter(&shownPaints);
            pair.plain->Field()->installEventFilter(&plainPaints);
            // Each text twice: the second time from the picture kept of it.
            QStringList texts = testreadout::BitStrings().mid(60, 8) + testreadout::Characters().mid(60, 8) +
                                QStringList{QStringLiteral("447"), QStringLiteral("Trigger 1999"), QString()};
            // Runs of twelve numbers: 95 to 106 and 995 to 1006 also gain a digit on the way.
            // Looks no wider than 70 get the bare number.
            for (int n : {440, 95, 995, 1109})
                for (int k = 0; k < 12; ++k)
                    texts << QString::number(n + k) + (look.width > 70 ? QStringLiteral(" \u00B5s") : QString());
            // The list is appended to itself, so a text comes back only after the rest of the list
            // has been shown in between.
            texts += texts;
            int fromGlyphs = 0;
            for (const QString& text : texts) {
                // Counts are read before the texts are set, so a paint counts however early it
                // arrives. The grab waits until both fields have painted, or it could catch the
                // previous text.
                const int shownBefore = shownPaints.paints, plainBefore = plainPaints.paints;
                pair.readout->Field()->setText(text);
                pair.plain->Field()->setText(text);
                QTRY_VERIFY_WITH_TIMEOUT(shownPaints.paints > shownBefore && plainPaints.paints > plainBefore, 5000);
                QVERIFY2(OnScreen(pair.readout->Field()) == OnScreen(pair.plain->Field()),
                         qPrintable(QStringLiteral("%1: \"%2\"").arg(look.name, text)));
                fromGlyphs += pair.Edit()->DrawsGlyphs() ? 1 : 0;
            }
            // Equal pictures alone would also pass if the read-out always painted as a line edit
            // does. These two checks prove that glyphs and kept pictures were really in use.
            QVERIFY(fromGlyphs > 0);
            QVERIFY(pair.Edit()->KeptPictures() > 0);
        }
    }
};

QTEST_MAIN(ReadoutEditX11Test)
#include "test_readoutedit_x11.moc"
