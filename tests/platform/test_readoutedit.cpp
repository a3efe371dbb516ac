// SPDX-License-Identifier: GPL-3.0-or-later
// A read-out field shows every text pixel for pixel as a line edit set up alike, drawn from
// glyphs, from pictures kept of them, or as a line edit, in every look it can have.
#include "platform/GlyphComposer.h"
#include "platform/ReadoutEdit.h"
#include "tests/platform/ReadoutLooks.h"
#include "window/WindowFont.h"

#include <QPainter>
#include <QTest>
#include <QTextLayout>

#include <functional>

using testreadout::Look;
using testreadout::Pair;

Q_DECLARE_METATYPE(Look)

namespace {

QString FirstDifference(const Pair& pair, const QStringList& texts, int* drawnFromGlyphs)
{
    for (const QString& text : texts) {
        const QString difference = pair.Difference(text);
        if (!difference.isEmpty())
            return difference;
        *drawnFromGlyphs += pair.Edit()->DrawsGlyphs() ? 1 : 0;
    }
    return {};
}

QString LongText()
{
    return QStringLiteral("1234567890 \u00B5s 1234567890 Hz");
}

// A field whose line edit, as after a change in Qt, puts its text a pixel further right than
// the glyphs are put.
class MovedText : public platform::ReadoutEdit {
protected:
    QImage LineEditPicture() const override
    {
        const QImage plain = platform::ReadoutEdit::LineEditPicture();
        QImage moved = plain.copy();
        QPainter painter(&moved);
        painter.drawImage(1, 0, plain);
        return moved;
    }
};

} // namespace

class ReadoutEditTest : public QObject {
    Q_OBJECT

private slots:
    void samePixels_data();
    void samePixels();
    void scrollAfterLongTexts();
    void keptPictures();
    void changedLooks();
    void composedAsLaidOut();
    void sharedByFont();
    void plainWhereTheLineEditDiffers();
};

void ReadoutEditTest::samePixels_data()
{
    QTest::addColumn<Look>("look");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("allFromGlyphs");
    const QStringList times = testreadout::TimesAndRates();
    for (const Look& look : testreadout::WindowLooks()) {
        const auto row = [&](const char* what, const QStringList& texts, bool allFromGlyphs) {
            QTest::addRow("%s: %s", look.name, what) << look << texts << allFromGlyphs;
        };
        if (look.width >= 41)
            row("view numbers", testreadout::ViewNumbers(), true);
        if (look.width >= 65)
            row("bits", testreadout::BitStrings(), true);
        row("characters", testreadout::Characters(), false);
        if (look.width >= 85)
            row("times, rates, trigger", times, false);
        row("empty, too long, empty", {QString(), LongText(), QStringLiteral("1"), QString()}, false);
    }
}

void ReadoutEditTest::samePixels()
{
    QFETCH(Look, look);
    QFETCH(QStringList, texts);
    QFETCH(bool, allFromGlyphs);
    Pair pair(look);
    int fromGlyphs = 0;
    QCOMPARE(FirstDifference(pair, texts, &fromGlyphs), QString());
    if (allFromGlyphs)
        QCOMPARE(fromGlyphs, texts.size());
}

// A line edit scrolls a text too long for it from where its last paint left it, so the text
// before counts: every order of long and short texts must come out alike.
void ReadoutEditTest::scrollAfterLongTexts()
{
    const Look look{"Marker1 character", 20, QColor(Qt::blue), {}};
    Pair pair(look);
    const QStringList texts{QStringLiteral("12"), QStringLiteral("1"),     QStringLiteral("123"),
                            QStringLiteral("7"),  QStringLiteral("12345"), QStringLiteral("1234"),
                            QStringLiteral("1"),  QStringLiteral("99999"), QStringLiteral("999")};
    int fromGlyphs = 0;
    for (const QString& first : texts)
        for (const QString& second : texts)
            QCOMPARE(FirstDifference(pair, {first, second}, &fromGlyphs), QString());
    QVERIFY(fromGlyphs > 0);
}

// Painted again onto the same target, a text comes from the picture kept of it.
void ReadoutEditTest::keptPictures()
{
    for (const Look& look : testreadout::WindowLooks()) {
        Pair pair(look);
        const QStringList texts{QStringLiteral("00000000"), QStringLiteral("11111111"), QStringLiteral("447"),
                                QStringLiteral("1"), QString()};
        QImage target(look.width, 21, QImage::Format_RGB32);
        QImage expected(look.width, 21, QImage::Format_RGB32);
        int asGlyphs = 0;
        for (int round = 0; round < 2; ++round)
            for (const QString& text : texts) {
                for (QLineEdit* field : {pair.readout->Field(), pair.plain->Field()})
                    field->setText(text);
                target.fill(Qt::magenta);
                pair.readout->Field()->render(&target);
                pair.plain->Field()->render(&expected);
                QVERIFY2(target == expected,
                         qPrintable(QStringLiteral("%1: \"%2\", round %3").arg(look.name, text).arg(round)));
                asGlyphs += round == 0 && pair.Edit()->DrawsGlyphs() ? 1 : 0;
            }
        QVERIFY(asGlyphs >= 2);
        QCOMPARE(pair.Edit()->KeptPictures(), asGlyphs);
    }
    // A picture is kept for its target only.
    Pair pair(testreadout::WindowLooks().first());
    pair.readout->Field()->setText(QStringLiteral("5"));
    QImage first(85, 21, QImage::Format_RGB32), second(85, 21, QImage::Format_RGB32);
    pair.readout->Field()->render(&first);
    QCOMPARE(pair.Edit()->KeptPictures(), 1);
    second.fill(Qt::magenta);
    pair.readout->Field()->render(&second);
    QCOMPARE(second, first);
}

// A field whose look changes shows the new look at once, never a panel or text kept before.
void ReadoutEditTest::changedLooks()
{
    Pair pair(testreadout::WindowLooks()[1]);
    const QList<std::function<void(QLineEdit*)>> changes{
        [](QLineEdit* field) { field->setEnabled(false); },
        [](QLineEdit* field) { field->setEnabled(true); },
        [](QLineEdit* field) {
            QPalette palette = field->palette();
            palette.setColor(QPalette::Text, Qt::darkMagenta);
            palette.setColor(QPalette::Base, Qt::yellow);
            field->setPalette(palette);
        },
        [](QLineEdit* field) { field->resize(field->width() + 7, field->height()); },
        [](QLineEdit* field) { field->setFont(window::RegularFont()); },
    };
    QCOMPARE(pair.Difference(QStringLiteral("01010101")), QString());
    QImage target(100, 30, QImage::Format_RGB32), expected(100, 30, QImage::Format_RGB32);
    for (const auto& change : changes) {
        for (QLineEdit* field : {pair.readout->Field(), pair.plain->Field()})
            change(field);
        for (const QString& text : {QStringLiteral("01010101"), QStringLiteral("1"), QStringLiteral("01010101")}) {
            QCOMPARE(pair.Difference(text), QString());
            // And on one target, where kept pictures could come back.
            target.fill(Qt::black);
            expected.fill(Qt::black);
            pair.readout->Field()->render(&target);
            pair.plain->Field()->render(&expected);
            QVERIFY2(target == expected, qPrintable(text));
        }
        QVERIFY(pair.Edit()->DrawsGlyphs());
    }
    // Too narrow now for a text kept before: the line edit scrolls it.
    for (QLineEdit* field : {pair.readout->Field(), pair.plain->Field()})
        field->resize(30, field->height());
    QCOMPARE(pair.readout->Picture(), pair.plain->Picture());
    QVERIFY(!pair.Edit()->DrawsGlyphs());
}

// What the composer gives is what a layout of the whole text gives, where it gives anything.
void ReadoutEditTest::composedAsLaidOut()
{
    QFont font = window::BoldFont();
    platform::GlyphComposer composer(font);
    QStringList texts = testreadout::ViewNumbers() + testreadout::BitStrings() + testreadout::Characters() +
                        testreadout::TimesAndRates();
    texts << QStringLiteral("AV") << QStringLiteral("To") << QStringLiteral("fi") << QStringLiteral("a\tb");
    int composed = 0;
    for (const QString& text : texts) {
        const std::optional<platform::ComposedLine> line = composer.Compose(text);
        if (!line)
            continue;
        ++composed;
        QTextLayout layout(text, font);
        QTextOption option;
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine whole = layout.createLine();
        layout.endLayout();
        QCOMPARE(line->width, whole.naturalTextWidth());
        QCOMPARE(line->ascent, whole.ascent());
        QList<quint32> glyphs;
        QList<QPointF> positions;
        for (const QGlyphRun& run : whole.glyphRuns()) {
            glyphs += run.glyphIndexes();
            positions += run.positions();
        }
        QList<quint32> composedGlyphs;
        QList<QPointF> composedPositions;
        for (const QGlyphRun& run : line->runs) {
            composedGlyphs += run.glyphIndexes();
            composedPositions += run.positions();
        }
        QVERIFY2(composedGlyphs == glyphs, qPrintable(text));
        QVERIFY2(composedPositions == positions, qPrintable(text));
        const QFontMetrics metrics(font);
        QCOMPARE(line->height, std::max(metrics.height(), metrics.boundingRect(text).height()));
    }
    QVERIFY(composed > 2000);
    QVERIFY(!composer.Compose(QStringLiteral("a\tb")));
}

// Fields of one font share their composer; a font that shapes otherwise gets its own.
void ReadoutEditTest::sharedByFont()
{
    const QFont bold = window::BoldFont();
    QFont unkerned = bold;
    unkerned.setKerning(false);
    const auto first = platform::GlyphComposer::Shared(bold);
    const auto second = platform::GlyphComposer::Shared(bold);
    const auto other = platform::GlyphComposer::Shared(unkerned);
    QCOMPARE(first.get(), second.get());
    QVERIFY(other.get() != first.get());
    QCOMPARE(other->Font(), unkerned);
    QCOMPARE(platform::GlyphComposer::Shared(bold)->Font(), bold);
}

// Glyphs that would not show what the line edit shows are not used: the field is a line edit.
void ReadoutEditTest::plainWhereTheLineEditDiffers()
{
    const Look look = testreadout::WindowLooks()[1];
    testreadout::Readout moved(look, new MovedText);
    testreadout::Readout plain(look, new QLineEdit);
    Pair same(look);
    for (const QString& text : {QStringLiteral("01010101"), QStringLiteral("11110000")}) {
        moved.Field()->setText(text);
        plain.Field()->setText(text);
        QCOMPARE(moved.Picture(), plain.Picture());
        QVERIFY(!static_cast<platform::ReadoutEdit*>(moved.Field())->DrawsGlyphs());
        QCOMPARE(same.Difference(text), QString());
        QVERIFY(same.Edit()->DrawsGlyphs()); // where the line edit agrees, glyphs
    }
}

QTEST_MAIN(ReadoutEditTest)
#include "test_readoutedit.moc"
