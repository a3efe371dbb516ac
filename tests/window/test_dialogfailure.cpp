// SPDX-License-Identifier: GPL-3.0-or-later
// A check that fails while a dialog is open ends the test at once, with that failure, instead of
// leaving the dialog waiting until the test runner's time-out.
#include "tests/support/PromptAnswer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QTest>

namespace {

constexpr char ChildFlag[] = "--failing-child";

// Run as the child: fails inside the callback while a message box is open.
class FailingDialog : public QObject {
    Q_OBJECT

private slots:
    void failsInsideTheDialog()
    {
        testsupport::OnNextModal([](QWidget* modal) { QVERIFY2(modal == nullptr, "the failure inside the dialog"); });
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quelvarin"), QStringLiteral("offen"), QMessageBox::Ok);
        box.exec();
    }
};

} // namespace

class DialogFailureTest : public QObject {
    Q_OBJECT

private slots:
    void failureEndsTheTest();
};

void DialogFailureTest::failureEndsTheTest()
{
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({QString::fromLatin1(ChildFlag)});
    QElapsedTimer clock;
    clock.start();
    child.start();
    // The dialog would otherwise wait for ever; the child must be over long before the time-out.
    const bool ended = child.waitForFinished(30000);
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    QVERIFY2(ended, "the child still waits in its dialog");
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 1);
    QVERIFY(child.readAllStandardOutput().contains("the failure inside the dialog"));
}

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], ChildFlag) == 0) {
        FailingDialog child;
        return QTest::qExec(&child, 1, argv);
    }
    DialogFailureTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_dialogfailure.moc"
