// SPDX-License-Identifier: GPL-3.0-or-later
// The run time's error texts, the full-stop rule and the map from host error numbers.
#include "platform/ErrorBox.h"
#include "platform/IoError.h"
#include "tests/support/PromptAnswer.h"
#include "window/Application.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <cerrno>

// Checks the German error texts, the rule for ending them with a full stop, the mapping of host
// error numbers and the box that shows an error. The message test passes a code and its flag
// straight to IoErrorMessage, while hostErrors goes through IoErrorFromErrno first and so covers
// both steps. Codes without a text of their own are shown by number. The box is modal, so errorBox
// arranges its answer before opening it.
class IoErrorTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void message_data();
    void message();
    void fullStop_data();
    void fullStop();
    void hostErrors_data();
    void hostErrors();
    void errorBox();
};

void IoErrorTest::initTestCase()
{
    window::SetUpApplication();
}

void IoErrorTest::message_data()
{
    QTest::addColumn<int>("code");
    // Tells a host number from a run-time code of the same value: 2 reads "Datei nicht gefunden."
    // without the flag and "I/O-Fehler 2." with it.
    QTest::addColumn<bool>("hostNumber");
    QTest::addColumn<QString>("expected");
    QTest::newRow("2") << 2 << false << QStringLiteral("Datei nicht gefunden.");
    QTest::newRow("3") << 3 << false << QStringLiteral("Ungültiger Dateiname.");
    QTest::newRow("4") << 4 << false << QStringLiteral("Zu viele Dateien geöffnet.");
    QTest::newRow("5") << 5 << false << QStringLiteral("Dateizugriff verweigert.");
    // ')' sorts before '.': no full stop.
    QTest::newRow("100") << 100 << false << QStringLiteral("Lesen nach Dateiende (EOF)");
    QTest::newRow("101") << 101 << false << QStringLiteral("Kapazität der Diskette/Festplatte erschöpft.");
    QTest::newRow("106") << 106 << false << QStringLiteral("Ungültige numerische Eingabe.");
    // Digits sort after '.'.
    QTest::newRow("other code") << 32 << false << QStringLiteral("I/O-Fehler 32.");
    // Code 0 is no special case; it gets the numbered text like other codes without a text.
    QTest::newRow("code 0") << 0 << false << QStringLiteral("I/O-Fehler 0.");
    // A host number that happens to equal a run-time code keeps its number.
    QTest::newRow("host EIO") << EIO << true << QStringLiteral("I/O-Fehler %1.").arg(EIO);
    QTest::newRow("host ENOENT number") << 2 << true << QStringLiteral("I/O-Fehler 2.");
}

void IoErrorTest::message()
{
    QFETCH(int, code);
    QFETCH(bool, hostNumber);
    QFETCH(QString, expected);
    QCOMPARE(platform::IoErrorMessage({code, hostNumber}), expected);
}

void IoErrorTest::fullStop_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // An empty text has no last character to judge and stays empty.
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("letter") << QStringLiteral("a") << QStringLiteral("a.");
    // A stop is added only when the last character sorts after '.', which is 0x2e. The stop itself
    // does not, so it is never doubled.
    QTest::newRow("full stop itself") << QStringLiteral("Ende.") << QStringLiteral("Ende.");
    // The hyphen and the slash are the neighbours of '.' on either side, so these two rows pin
    // down the exact limit.
    QTest::newRow("hyphen 0x2d") << QStringLiteral("x-") << QStringLiteral("x-");
    QTest::newRow("slash 0x2f") << QStringLiteral("x/") << QStringLiteral("x/.");
    QTest::newRow("bracket 0x29") << QStringLiteral("(x)") << QStringLiteral("(x)");
    QTest::newRow("digit") << QStringLiteral("9") << QStringLiteral("9.");
    QTest::newRow("space") << QStringLiteral("x ") << QStringLiteral("x ");
    QTest::newRow("umlaut 0xfc") << QStringLiteral("grün") << QStringLiteral("grün.");
    // The character is 0xfc, or 252, and sorts after '.'. Compared as a signed byte it would be -4
    // and get no stop.
    QTest::newRow("ends in u umlaut") << QStringLiteral("ü") << QStringLiteral("ü.");
}

void IoErrorTest::fullStop()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(platform::WithFullStop(text), expected);
}

void IoErrorTest::hostErrors_data()
{
    QTest::addColumn<int>("hostErrno");
    QTest::addColumn<QString>("expected");
    // Several host numbers share one text, so each text is written once here and used in the rows
    // below.
    const QString notFound = QStringLiteral("Datei nicht gefunden.");
    const QString badName = QStringLiteral("Ungültiger Dateiname.");
    const QString tooMany = QStringLiteral("Zu viele Dateien geöffnet.");
    const QString denied = QStringLiteral("Dateizugriff verweigert.");
    const QString full = QStringLiteral("Kapazität der Diskette/Festplatte erschöpft.");
    QTest::newRow("ENOENT") << ENOENT << notFound;
    QTest::newRow("ENOTDIR") << ENOTDIR << notFound;
    QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << badName;
    QTest::newRow("EINVAL") << EINVAL << badName;
    QTest::newRow("EISDIR") << EISDIR << badName;
    QTest::newRow("ELOOP") << ELOOP << badName;
    QTest::newRow("EMFILE") << EMFILE << tooMany;
    QTest::newRow("ENFILE") << ENFILE << tooMany;
    QTest::newRow("EACCES") << EACCES << denied;
    QTest::newRow("EPERM") << EPERM << denied;
    QTest::newRow("EROFS") << EROFS << denied;
    QTest::newRow("ENOSPC") << ENOSPC << full;
    QTest::newRow("EDQUOT") << EDQUOT << full;
    QTest::newRow("EFBIG") << EFBIG << full;
    // A host error with no matching run-time text keeps its number. On Linux EIO is 5, which taken
    // as a run-time code would read "Dateizugriff verweigert."
    QTest::newRow("EIO") << EIO << QStringLiteral("I/O-Fehler %1.").arg(EIO);
    QTest::newRow("EBUSY") << EBUSY << QStringLiteral("I/O-Fehler %1.").arg(EBUSY);
}

void IoErrorTest::hostErrors()
{
    QFETCH(int, hostErrno);
    QFETCH(QString, expected);
    QCOMPARE(platform::IoErrorMessage(platform::IoErrorFromErrno(hostErrno)), expected);
}

void IoErrorTest::errorBox()
{
    QWidget parent;
    QString title, text;
    // Starts with a value other than the one expected, so the check fails if the handler below
    // never ran.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    // Set before the box opens. The handler copies what the box shows, because the checks run
    // after it has closed, and then clicks OK to close it.
    testsupport::OnNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        box->button(QMessageBox::Ok)->click();
    });
    platform::ShowIoError(&parent, {platform::IoAccessDenied});
    QCOMPARE(title, QStringLiteral("Quelvarin"));
    QCOMPARE(text, QStringLiteral("Dateizugriff verweigert."));
    QCOMPARE(icon, QMessageBox::Critical);
    // Compares the whole set of buttons, so an extra one beside OK fails.
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

QTEST_MAIN(IoErrorTest)
#include "test_ioerror.moc"
