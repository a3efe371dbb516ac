// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own buttons and dialogs speak German, as the rest of the window does.
#include "tests/support/CaptureFiles.h"
#include "tests/support/DialogScript.h"
#include "tests/support/PromptAnswer.h"
#include "tests/support/Windows.h"
#include "window/Application.h"
#include "window/Unit1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

class StandardTextsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void promptButtons();
    void fileDialogLabels();
    void overwriteQuestion();

private:
    // Lives as long as the test object, so the directory that XDG_CONFIG_HOME names exists through
    // all the tests and is removed after them.
    QTemporaryDir config_;
};

void StandardTextsTest::initTestCase()
{
    window::SetUpApplication();
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
}

void StandardTextsTest::promptButtons()
{
    QString ok, cancel;
    // Installed before the window is built: TForm1's constructor opens the port prompt and returns
    // once this handler has rejected it.
    testsupport::OnNextModal([&](QWidget* modal) {
        auto* prompt = qobject_cast<QInputDialog*>(modal);
        QVERIFY(prompt);
        auto* buttons = prompt->findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        ok = buttons->button(QDialogButtonBox::Ok)->text();
        cancel = buttons->button(QDialogButtonBox::Cancel)->text();
        prompt->reject();
    });
    TForm1 form;
    // A button text may carry & as its shortcut marker; without it "&OK" and "OK" compare equal.
    QCOMPARE(ok.remove(u'&'), QStringLiteral("OK"));
    QCOMPARE(cancel.remove(u'&'), QStringLiteral("Abbrechen"));
}

void StandardTextsTest::fileDialogLabels()
{
    const auto form = testsupport::OpenDisconnectedWindow();
    QVERIFY(form);
    for (QFileDialog* dialog : {form->OpenDialog1(), form->SaveDialog1()}) {
        const auto label = [dialog](const char* name) {
            // Found by the object names inside Qt's own widget dialog. A name that is not there
            // gives an empty text, which fails the comparison instead of using a null pointer.
            const auto* found = dialog->findChild<QLabel*>(QString::fromLatin1(name));
            return found ? found->text().remove(u'&') : QString();
        };
        QCOMPARE(label("lookInLabel"), QStringLiteral("Suchen in:"));
        QCOMPARE(label("fileNameLabel"), QStringLiteral("Dateiname:"));
        QCOMPARE(label("fileTypeLabel"), QStringLiteral("Dateien des Typs:"));
    }
}

void StandardTextsTest::overwriteQuestion()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vorhanden.dat"));
    // The file has to exist beforehand, or there would be nothing to ask about.
    QVERIFY(testsupport::WriteFile(path, QByteArray(10, 'o')));
    const auto form = testsupport::OpenDisconnectedWindow();
    QVERIFY(form);
    testsupport::BoxSeen asked;
    // Three modal steps in order: choose the existing file, answer No, then cancel the file
    // dialog, which is still open after the No.
    testsupport::DialogScript script(
        {testsupport::ChooseFile(path), testsupport::ReadBox(asked, QMessageBox::No), testsupport::Cancel()});
    script.Run([&form] { form->BtnStore->click(); });
    QVERIFY(asked.shown);
    QVERIFY2(asked.text.contains(QStringLiteral("existiert bereits")), qPrintable(asked.text));
    // The same ten bytes show that No kept the store from writing.
    QCOMPARE(testsupport::ReadFile(path), QByteArray(10, 'o'));
}

QTEST_MAIN(StandardTextsTest)
#include "test_standardtexts.moc"
