// SPDX-License-Identifier: GPL-3.0-or-later
// What the window and its user do with a read-out field: its text at once, a paint for every
// change and of the field alone, selecting and copying as in a line edit.
#include "platform/ReadoutEdit.h"
#include "tests/platform/ReadoutLooks.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPaintEvent>
#include <QTest>

using testreadout::Pair;

class ReadoutEditUseTest : public QObject {
    Q_OBJECT

private slots:
    void hiddenFieldsWait();
    void textAtOnce();
    void repaintsOnChange();
    void groupBeneathStaysAsItIs();
    void selectAndCopy();
    void clickAndKeys();
};

// While the window is built nothing is shown: the first texts are laid out as a line edit lays
// them out, and glyphs come with the first change after the field is shown.
void ReadoutEditUseTest::hiddenFieldsWait()
{
    Pair pair(testreadout::WindowLooks().first());
    pair.readout->Holder()->hide();
    QCOMPARE(pair.Difference(QStringLiteral("5 \u00B5s")), QString());
    QVERIFY(!pair.Edit()->DrawsGlyphs());
    pair.readout->Holder()->show();
    QCOMPARE(pair.Difference(QStringLiteral("5 \u00B5s")), QString());
    QVERIFY(!pair.Edit()->DrawsGlyphs());
    QCOMPARE(pair.Difference(QStringLiteral("10 \u00B5s")), QString());
    QVERIFY(pair.Edit()->DrawsGlyphs());
}

void ReadoutEditUseTest::textAtOnce()
{
    Pair pair(testreadout::WindowLooks().first());
    QLineEdit* field = pair.readout->Field();
    QStringList changes;
    connect(field, &QLineEdit::textChanged, this, [&](const QString& text) { changes << text; });
    field->setText(QStringLiteral("42 \u00B5s"));
    QCOMPARE(field->text(), QStringLiteral("42 \u00B5s"));
    QVERIFY(pair.Edit()->DrawsGlyphs());
    field->clear();
    QCOMPARE(field->text(), QString());
    QCOMPARE(changes, (QStringList{QStringLiteral("42 \u00B5s"), QString()}));
}

// The line control's own layout stays empty, so it would not ask for a paint itself.
void ReadoutEditUseTest::repaintsOnChange()
{
    Pair pair(testreadout::WindowLooks().first());
    QWidget* holder = pair.readout->Holder();
    QLineEdit* field = pair.readout->Field();
    holder->show();
    QVERIFY(QTest::qWaitForWindowExposed(holder));
    field->setText(QStringLiteral("1"));
    QVERIFY(pair.Edit()->DrawsGlyphs());
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } counter;
    // The paint asked for by the first text goes by before counting.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    field->installEventFilter(&counter);
    for (const QString& text : {QStringLiteral("2"), QStringLiteral("3 \u00B5s"), QString()}) {
        const int before = counter.paints;
        field->setText(text);
        QTRY_VERIFY_WITH_TIMEOUT(counter.paints > before, 5000);
    }
}

// The field paints every pixel of its own, so a new text repaints nothing under it.
void ReadoutEditUseTest::groupBeneathStaysAsItIs()
{
    Pair pair(testreadout::WindowLooks().first());
    QWidget* holder = pair.readout->Holder();
    QLineEdit* field = pair.readout->Field();
    holder->show();
    QVERIFY(QTest::qWaitForWindowExposed(holder));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    struct PaintLog : QObject {
        QList<QRegion> regions;
        QList<QObject*> painted;
        bool eventFilter(QObject* object, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) {
                painted << object;
                regions << static_cast<QPaintEvent*>(event)->region();
            }
            return false;
        }
    } log;
    field->installEventFilter(&log);
    field->parentWidget()->installEventFilter(&log);
    holder->installEventFilter(&log);
    for (const QString& text : {QStringLiteral("2"), QStringLiteral("3 \u00B5s"), QStringLiteral("00000000")}) {
        log.painted.clear();
        field->setText(text);
        QTRY_VERIFY_WITH_TIMEOUT(log.painted.contains(field), 5000);
        QCOMPARE(log.painted, QList<QObject*>{field});
    }
}

void ReadoutEditUseTest::selectAndCopy()
{
    Pair pair(testreadout::WindowLooks()[1]);
    QLineEdit* field = pair.readout->Field();
    QCOMPARE(pair.Difference(QStringLiteral("01000001")), QString());
    QVERIFY(pair.Edit()->DrawsGlyphs());

    // A selection shows as in a line edit and copies from the context menu.
    field->selectAll();
    pair.plain->Field()->selectAll();
    QVERIFY(!pair.Edit()->DrawsGlyphs());
    QCOMPARE(pair.readout->Picture(), pair.plain->Picture());
    QApplication::clipboard()->clear();
    std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
    QAction* copy = nullptr;
    for (QAction* action : menu->actions())
        if (action->text().startsWith(QStringLiteral("&Copy")))
            copy = action;
    QVERIFY(copy);
    QVERIFY(copy->isEnabled());
    copy->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("01000001"));

    // Part of it, by the line edit's own means.
    field->setSelection(2, 3);
    field->copy();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("000"));

    // Without a selection it goes back to glyphs and looks as before.
    field->deselect();
    QVERIFY(pair.Edit()->DrawsGlyphs());
    pair.plain->Field()->deselect();
    QCOMPARE(pair.readout->Picture(), pair.plain->Picture());
}

// The mouse gives the focus and drags a selection; keys select and copy.
void ReadoutEditUseTest::clickAndKeys()
{
    Pair pair(testreadout::WindowLooks()[0]);
    QWidget* holder = pair.readout->Holder();
    QLineEdit* field = pair.readout->Field();
    holder->show();
    QVERIFY(QTest::qWaitForWindowExposed(holder));
    holder->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(holder));
    field->setText(QStringLiteral("1343 \u00B5s"));
    QVERIFY(pair.Edit()->DrawsGlyphs());

    const int middle = field->height() / 2;
    QTest::mousePress(field, Qt::LeftButton, {}, QPoint(4, middle));
    QVERIFY(field->hasFocus());
    QVERIFY(!pair.Edit()->DrawsGlyphs());
    QTest::mouseMove(field, QPoint(field->width() - 3, middle));
    QTest::mouseRelease(field, Qt::LeftButton, {}, QPoint(field->width() - 3, middle));
    QCOMPARE(field->selectedText(), QStringLiteral("1343 \u00B5s"));

    QTest::keyClick(field, Qt::Key_Home);
    QVERIFY(!field->hasSelectedText());
    QTest::keyClick(field, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(field, Qt::Key_Right, Qt::ShiftModifier);
    QApplication::clipboard()->clear();
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("13"));

    // Leaving it drops the selection and brings the glyphs back.
    field->clearFocus();
    QVERIFY(!field->hasSelectedText());
    QVERIFY(pair.Edit()->DrawsGlyphs());
    QCOMPARE(pair.Difference(QStringLiteral("1344 \u00B5s")), QString());
}

QTEST_MAIN(ReadoutEditUseTest)
#include "test_readoutedit_use.moc"
