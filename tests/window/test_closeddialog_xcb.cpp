// SPDX-License-Identifier: GPL-3.0-or-later
// A path typed into a file dialog and taken with Return, by real keys through the X server: once
// the dialog closes nothing of it stays on screen, and the next real click reaches the window.
#include "capture/SamplingFile.h"
#include "tests/support/Captures.h"
#include "tests/support/PromptAnswer.h"
#include "tests/support/Windows.h"
#include "tests/support/X11Window.h"
#include "window/Application.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

bool WriteCapture(const QString& path, const capture::SampleArray& samples)
{
    const QByteArray bytes = capture::ToByteArray(capture::EncodeSamplingFile(3, 100, samples));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList VisiblePopups()
{
    QStringList popups;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowType() == Qt::Popup)
            popups << QStringLiteral("%1 %2x%3")
                          .arg(QString::fromLatin1(widget->metaObject()->className()))
                          .arg(widget->width())
                          .arg(widget->height());
    return popups;
}

} // namespace

class ClosedDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void typedPathLeavesNothing_data();
    void typedPathLeavesNothing();

private:
    QTemporaryDir dir_;
};

void ClosedDialogTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    window::SetUpApplication();
    qputenv("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config")).toLocal8Bit());
    QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("start")));
    QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("other")));
    QVERIFY(WriteCapture(dir_.filePath(QStringLiteral("other/capture.dat")), testsupport::Pattern(7)));
    QVERIFY(WriteCapture(dir_.filePath(QStringLiteral("other/neighbour.dat")), testsupport::Pattern(8)));
}

void ClosedDialogTest::typedPathLeavesNothing_data()
{
    QTest::addColumn<bool>("load");
    QTest::addColumn<QString>("name"); // in the other folder
    QTest::newRow("Sampling laden") << true << QStringLiteral("capture.dat");
    // A name that begins an existing one, so the completer has something to offer.
    QTest::newRow("Sampling speichern") << false << QStringLiteral("neighbour");
}

void ClosedDialogTest::typedPathLeavesNothing()
{
    QFETCH(bool, load);
    QFETCH(QString, name);
    const std::unique_ptr<TForm1> form = testsupport::OpenDisconnectedWindow();
    QVERIFY(form);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));

    QFileDialog* dialog = load ? form->OpenDialog1() : form->SaveDialog1();
    dialog->setDirectory(dir_.filePath(QStringLiteral("start")));
    auto* model = dialog->findChild<QFileSystemModel*>();
    QVERIFY(model);
    QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
    const QString folder = dir_.filePath(QStringLiteral("other"));
    const QString path = folder + u'/' + name;

    // The dialog runs its own loop: type into it from there, once it has the keyboard.
    bool typed = false;
    bool typedOk = false;
    int ticks = 0;
    QTimer typist;
    typist.setInterval(20);
    connect(&typist, &QTimer::timeout, dialog, [&] {
        if (typed || !dialog->isVisible())
            return;
        if (++ticks > 500) // no keyboard for ten seconds: give up rather than wait for ever
            dialog->reject();
        if (!dialog->isActiveWindow()) {
            dialog->activateWindow();
            return;
        }
        typed = true;
        const auto xdotool = [](const QStringList& arguments) {
            return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
        };
        typedOk = xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"), path}) &&
                  xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    });
    typist.start();
    QToolButton* button = load ? form->BtnLoad : form->BtnStore;
    QVERIFY(testsupport::RealClick(button->mapToGlobal(button->rect().center())));
    QTRY_VERIFY(typed);
    QVERIFY(typedOk);
    QTRY_VERIFY(!dialog->isVisible());
    typist.stop();
    if (load)
        QTRY_VERIFY(form->Capture.Samples() == testsupport::Pattern(7));
    else
        QTRY_VERIFY(QFile::exists(path));

    // The completer fills its list once the folder is read, which may be after the dialog closed.
    QTRY_VERIFY(loaded.contains(QVariantList{folder}));
    const QStringList popups = VisiblePopups();

    bool opened = false;
    testsupport::OnNextModal([&](QWidget* modal) {
        opened = modal == form->SaveDialog1();
        qobject_cast<QDialog*>(modal)->reject();
    });
    QVERIFY(testsupport::RealClick(form->BtnStore->mapToGlobal(form->BtnStore->rect().center())));
    QTRY_VERIFY(opened);
    QCOMPARE(popups, QStringList());
}

QTEST_MAIN(ClosedDialogTest)
#include "test_closeddialog_xcb.moc"
