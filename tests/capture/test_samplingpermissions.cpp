// SPDX-License-Identifier: GPL-3.0-or-later
// Store and load through the window where permissions decide: a folder that cannot be written, a
// write-protected capture, and a link another user planted. Root ignores permission bits, so
// these run in a child process that is "nobody" when the tests run as root.
#include "capture/CaptureState.h"
#include "tests/capture/Unprivileged.h"
#include "tests/support/CaptureFiles.h"
#include "tests/support/Captures.h"
#include "tests/support/DialogScript.h"
#include "tests/support/Windows.h"
#include "window/Application.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cstdio>
#include <memory>

#include <sys/stat.h>

namespace {

using testsupport::BoxSeen;
using testsupport::DialogScript;

// The child's side: what the window showed, line by line.
int RunChild(const QStringList& arguments)
{
    QTemporaryDir config;
    // The child needs a config folder of its own, since config_ in the parent is open to its owner
    // only. The variable is set before the application is set up, so that settings are looked up
    // there from the start.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    window::SetUpApplication();
    std::unique_ptr<TForm1> form = testsupport::OpenDisconnectedWindow();
    if (!form)
        return 2;
    const QString what = arguments.value(0);
    const QString path = arguments.value(1);
    BoxSeen confirm, error;
    QByteArray report;
    if (what == u"store") {
        testsupport::EditRecording(*form, [&](capture::Recording& r) { r.Samples = testsupport::Pattern(3); });
        // The answers stand in the order the dialogs are expected: the file choice, Yes to the
        // question about overwriting, then the error box.
        DialogScript script({testsupport::ChooseFile(path), testsupport::ReadBox(confirm, QMessageBox::Yes),
                             testsupport::ReadBox(error)});
        script.Run([&] { form->BtnStore->click(); });
        // Tells the parent whether the question appeared: "asked 1" if it did, "asked 0" if not.
        report = "asked " + QByteArray::number(confirm.shown) + '\n';
    } else if (what == u"load") {
        // Loading asks no question. If it succeeds, no error box fills in error, and error.shown
        // keeps the error line out of the report.
        DialogScript script({testsupport::ChooseFile(path), testsupport::ReadBox(error)});
        script.Run([&] { form->BtnLoad->click(); });
        // The samples are passed on as hex, two digits for each byte, so that zero bytes and line
        // ends among them cannot disturb the text output.
        const QByteArray samples(reinterpret_cast<const char*>(form->Capture.Samples().data()), capture::SampleCount);
        report = QByteArray::number(form->SampleRate->currentIndex()) + ' ' +
                 QByteArray::number(form->Capture.TriggerPos()) + ' ' + samples.toHex() + '\n';
    } else {
        return 2;
    }
    // The line has the form text|icon|title, with the icon as the number of its QMessageBox value.
    if (error.shown)
        report += error.text.toUtf8() + '|' + QByteArray::number(error.icon) + '|' + error.title.toUtf8() + '\n';
    std::fputs(report.constData(), stdout);
    return 0;
}

} // namespace

// The locked folder and the write-protected file are tried by a child that sends back what its
// window showed. The planted link is tried in this process, because there the one who stores must
// be root and the link must belong to someone else. dir_ is opened to other users for this, while
// config_ stays with its owner.
class SamplingPermissionsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void storeIntoLockedFolderKeepsOldFile();
    void writeProtectedFileLoads();
    void storeThroughAPlantedLinkIsRefused_data();
    void storeThroughAPlantedLinkIsRefused();

private:
    QTemporaryDir dir_;
    QTemporaryDir config_;
};

void SamplingPermissionsTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    testsupport::MakeReachable(dir_.path());
    QVERIFY(config_.isValid());
    // Must come before SetUpApplication, so that the tests neither read nor change the settings of
    // the user running them.
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    window::SetUpApplication();
}

void SamplingPermissionsTest::storeIntoLockedFolderKeepsOldFile()
{
    const QString folder = dir_.filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/old.dat");
    const QByteArray old = testsupport::Layout(8, 1, 2, testsupport::Pattern(23));
    QVERIFY(testsupport::WriteFile(path, old));
    // Locked only after the old file is written, with mode 0505: others may enter and read, but
    // nobody without root's rights can add or replace an entry.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));

    const testsupport::ChildRun child = testsupport::RunSelfAsChild({QStringLiteral("store"), path});
    // Write access returns before the checks, as a failing one leaves the function and the
    // temporary folder must still be removable.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(child.exitCode, 0);
    // "asked 1" shows that the store got past the question about overwriting and failed
    // afterwards, with exactly one error line.
    QCOMPARE(QString::fromUtf8(child.output),
             QStringLiteral("asked 1\nDateizugriff verweigert.|%1|Quelvarin\n").arg(int(QMessageBox::Critical)));
    QCOMPARE(testsupport::ReadFile(path), old);
    QCOMPARE(testsupport::Entries(folder), QStringList{QStringLiteral("old.dat")});
}

void SamplingPermissionsTest::writeProtectedFileLoads()
{
    const QString path = dir_.filePath(QStringLiteral("protected.dat"));
    const capture::SampleArray samples = testsupport::Pattern(29);
    // The trigger bytes 0x03 and 0xE8 make 3 * 256 + 232 = 1000, the number expected in the
    // child's report.
    QVERIFY(testsupport::WriteFile(path, testsupport::Layout(6, 0x03, 0xE8, samples)));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    const testsupport::ChildRun child = testsupport::RunSelfAsChild({QStringLiteral("load"), path});
    QCOMPARE(child.exitCode, 0);
    const QByteArray hex = QByteArray(reinterpret_cast<const char*>(samples.data()), capture::SampleCount).toHex();
    QCOMPARE(child.output, "6 1000 " + hex + '\n'); // no error line
}

void SamplingPermissionsTest::storeThroughAPlantedLinkIsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("dangling");
    // Each file format is stored through its own dialog filter, so a format with a separate way of
    // writing is covered too. The name's ending fits the filter.
    QTest::newRow("sampling file") << "capture.dat"
                                   << "Sampling File (*.dat)" << false;
    QTest::newRow("sampling file, dangling") << "capture.dat"
                                             << "Sampling File (*.dat)" << true;
    QTest::newRow("vcd") << "capture.vcd"
                         << "Value Change Dump (*.vcd)" << false;
    QTest::newRow("session") << "capture.sr"
                             << "sigrok-Sitzung (*.sr)" << false;
    QTest::newRow("csv") << "capture.csv"
                         << "CSV-Tabelle (*.csv)" << false;
    QTest::newRow("picture") << "capture.png"
                             << "PNG-Bild der Ansicht (*.png)" << false;
}

void SamplingPermissionsTest::storeThroughAPlantedLinkIsRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QFETCH(bool, dangling);
    if (!testsupport::RunningAsRoot())
        QSKIP("another user's link needs the tests to run as root");
    // "nobody" plants the link in a shared folder with the sticky bit; root stores to it.
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-').remove(u',');
    const QString shared = dir_.filePath(QStringLiteral("shared-") + tag);
    const QString closed = dir_.filePath(QStringLiteral("closed-") + tag);
    QVERIFY(QDir().mkpath(shared) && QDir().mkpath(closed));
    QVERIFY(QFile::setPermissions(closed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // chmod is called directly because QFile's permission flags have none for the sticky bit. With
    // it, users may create entries in the shared folder but not remove or rename those of others.
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QByteArray secret = "root only\n";
    const QString config = closed + QStringLiteral("/config");
    QVERIFY(testsupport::WriteFile(config, secret));
    // Following the link would do visible damage in either case: it would overwrite config, or
    // create "new" in the closed folder if the link is dangling.
    const QString target = dangling ? closed + QStringLiteral("/new") : config;
    const QString link = shared + u'/' + name;
    QVERIFY(testsupport::PlantLinkAsOther(target, link));

    std::unique_ptr<TForm1> form = testsupport::OpenDisconnectedWindow();
    QVERIFY(form);
    testsupport::EditRecording(*form, [&](capture::Recording& r) { r.Samples = testsupport::Pattern(3); });
    BoxSeen confirm, error;
    QList<testsupport::DialogAnswer> answers{testsupport::ChooseFile(link, filter)};
    if (!dangling)
        answers.append(testsupport::ReadBox(confirm, QMessageBox::Yes)); // the link's target exists
    // A dangling link leads to no existing file, so no question about overwriting is expected and
    // the error box comes right after the file choice.
    answers.append(testsupport::ReadBox(error));
    DialogScript script(answers);
    script.Run([&] { form->BtnStore->click(); });
    QCOMPARE(script.Unanswered(), 0);
    QCOMPARE(error.text, QStringLiteral("Dateizugriff verweigert."));
    QCOMPARE(error.icon, QMessageBox::Critical);
    QCOMPARE(testsupport::ReadFile(config), secret);
    // For the dangling row this is the decisive check, since "new" would be listed here if the
    // store had gone through the link.
    QCOMPARE(testsupport::Entries(closed), QStringList{QStringLiteral("config")});
    // QDir lists a link without an existing target only if System is given, and Hidden brings in
    // names that begin with a dot, as temporary files may have.
    const auto everything = QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot;
    QCOMPARE(QDir(shared).entryList(everything), QStringList{name});
    // The link must still be a link with its old target. Had a regular file taken its place,
    // symLinkTarget would return an empty string.
    QCOMPARE(QFileInfo(link).symLinkTarget(), target);
}

int main(int argc, char* argv[])
{
    // The child opens the window as well, so a full QApplication has to exist before the two ways
    // part.
    QApplication application(argc, argv);
    if (argc >= 2 && qstrcmp(argv[1], testsupport::ChildFlag) == 0)
        return RunChild(QCoreApplication::arguments().mid(2));
    SamplingPermissionsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_samplingpermissions.moc"
