// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up prompt's list of ports: a pseudo-terminal published in the link folder is offered
// with its target, choosing it puts its port text in the field, and typed texts stay as typed.
#include "link/PortDevice.h"
#include "link/PortLinks.h"
#include "link/RS232.h"
#include "sim/PortLink.h"
#include "sim/PseudoTerminal.h"
#include "tests/support/PromptAnswer.h"
#include "tests/support/StandardErrorCapture.h"
#include "tests/support/Wait.h"
#include "window/Unit1.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <memory>

namespace {

// What the prompt showed before it was answered.
struct PromptSeen {
    bool Found = false;
    QString Title, Label, Text;
    QStringList Entries;
    QString TextAfterChoosing;
};

// Returns null both for a modal that is no QInputDialog and for a prompt without a combo box,
// since qobject_cast passes null through; OnPrompt tests the result before it reads the field.
QComboBox* FieldOf(QWidget* modal)
{
    auto* prompt = qobject_cast<QInputDialog*>(modal);
    return prompt ? prompt->findChild<QComboBox*>() : nullptr;
}

// Reads the prompt, lets act answer it, and closes it should act leave it open.
void OnPrompt(std::shared_ptr<PromptSeen> seen, std::function<void(QInputDialog&, QComboBox&)> act)
{
    // Has to be queued before the TForm1 is built: the constructor brings up the prompt and
    // returns after it was answered, which is why the tests read seen straight after that line.
    // The shared pointer keeps the record alive for both sides.
    testsupport::OnNextModal([seen, act](QWidget* modal) {
        auto* prompt = qobject_cast<QInputDialog*>(modal);
        QComboBox* field = FieldOf(modal);
        if (prompt && field) {
            // Stays false when another modal came up or none did, so the tests check Found before
            // they trust the other members.
            seen->Found = true;
            seen->Title = prompt->windowTitle();
            seen->Label = prompt->labelText();
            seen->Text = field->currentText();
            // The entries are copied before act runs, because act may close the prompt or change
            // what the field shows.
            for (int i = 0; i < field->count(); ++i)
                seen->Entries << field->itemText(i);
            act(*prompt, *field);
        }
        // A prompt left open would keep its modal loop running and the form's constructor would
        // not return.
        if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible())
            dialog->reject();
    });
}

// Picks entry i from the open drop-down with the mouse, as a user does.
void ChooseWithMouse(QComboBox& field, int i)
{
    // An entry has a usable place on screen once the popup is exposed. If it does not open, the
    // field keeps its text, and the caller's comparison of that text fails.
    field.showPopup();
    QAbstractItemView* list = field.view();
    if (!QTest::qWaitForWindowExposed(list->window()))
        return;
    // visualRect gives viewport coordinates, so the click below goes to the viewport and not to
    // the view, whose frame would shift it.
    const QPoint spot = list->visualRect(list->model()->index(i, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, spot);
}

speed_t LineSpeed(int fd)
{
    // Asked on the master side, where Linux reports the settings shared with the slave: the tests
    // see the speed the form has set without opening the port themselves. Zeroed first, so a
    // failed tcgetattr gives 0 and not a random value.
    termios line{};
    tcgetattr(fd, &line);
    return cfgetospeed(&line);
}

} // namespace

// COM6 and COM9 are published once and serve each test here. A test first queues the answer to the
// prompt, then builds a TForm1, whose constructor shows that prompt and opens the port, and
// afterwards compares the caption, Start and the line speed. The terminals keep their speed from
// one test to the next, so the order of the slots matters where a speed is compared.
class PortPromptTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void listsPublishedPortWithItsTarget();
    void choosingAnEntryTakesItsPortText();
    void typedTextIsTakenAsTyped_data();
    void typedTextIsTakenAsTyped();
    void pathTextConnects();
    void failedOpenSaysWhy();
    void nameRunningOnOpensNothing_data();
    void nameRunningOnOpensNothing();
    void leftoverLinkOpensNothingForeign_data();
    void leftoverLinkOpensNothingForeign();
    void listFollowsPortsPluggedInAndOut();

private:
    // Members go in reverse order: the links first, while the terminals they point to are still
    // open, then the terminals, and the folder last.
    QTemporaryDir config_;
    sim::PseudoTerminal com6_, com9_;
    std::unique_ptr<sim::PortLink> link6_, link9_;
};

void PortPromptTest::initTestCase()
{
    QApplication::setApplicationDisplayName(QStringLiteral("Quelvarin"));
    // Set before the links are published and before a form exists, so that nothing looked up
    // through this variable ends in the user's own configuration.
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    QVERIFY(com6_.IsOpen() && com9_.IsOpen());
    link6_ = std::make_unique<sim::PortLink>(QStringLiteral("COM6"), com6_.SlavePath());
    link9_ = std::make_unique<sim::PortLink>(QStringLiteral("COM9"), com9_.SlavePath());
    // A failed check in initTestCase makes Qt Test skip the test functions, so none of them runs
    // against a port that was not published.
    QCOMPARE(link6_->Result(), sim::PortLink::Outcome::Published);
    QCOMPARE(link9_->Result(), sim::PortLink::Outcome::Published);
}

void PortPromptTest::listsPublishedPortWithItsTarget()
{
    auto seen = std::make_shared<PromptSeen>();
    // Accepted untouched, so the caption below must carry the very text the prompt proposed.
    OnPrompt(seen, [](QInputDialog& prompt, QComboBox&) { prompt.accept(); });
    TForm1 form;
    QVERIFY(seen->Found);
    QCOMPARE(seen->Title, QStringLiteral("COM-Port auswählen.."));
    QCOMPARE(seen->Label, QStringLiteral("1..99 ohne führende Null"));
    QCOMPARE(seen->Text, QStringLiteral("COM6:19200,N,8,1"));
    // A minimum, not an exact count, as the list may hold further ports; it also guards the at(0)
    // and at(1) below, which must not be called past the end.
    QVERIFY2(seen->Entries.size() >= 2, qPrintable(seen->Entries.join(u'\n')));
    QCOMPARE(seen->Entries.at(0), QStringLiteral("COM6:19200,N,8,1 — Verknüpfung → ") + com6_.SlavePath());
    QCOMPARE(seen->Entries.at(1), QStringLiteral("COM9:19200,N,8,1 — Verknüpfung → ") + com9_.SlavePath());
    QCOMPARE(form.windowTitle(), QStringLiteral("Quelvarin V1.19 <=> COM6:19200,N,8,1"));
    QVERIFY(form.Startsampling->isEnabled());
}

void PortPromptTest::choosingAnEntryTakesItsPortText()
{
    auto seen = std::make_shared<PromptSeen>();
    OnPrompt(seen, [seen](QInputDialog& prompt, QComboBox& field) {
        ChooseWithMouse(field, 1);
        // Taken between the click and Return, to tell a wrong choice in the list from a wrong
        // confirmation.
        seen->TextAfterChoosing = prompt.textValue();
        QTest::keyClick(field.lineEdit(), Qt::Key_Return);
    });
    const speed_t before = LineSpeed(com9_.MasterFd());
    TForm1 form;
    QVERIFY(seen->Found);
    QCOMPARE(seen->TextAfterChoosing, QStringLiteral("COM9:19200,N,8,1"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Quelvarin V1.19 <=> COM9:19200,N,8,1"));
    QVERIFY(form.Startsampling->isEnabled());
    // Gives the next line its meaning: had COM9 been at 19200 already, that comparison would hold
    // without the form having set anything. A test placed earlier must therefore not leave COM9 at
    // this speed.
    QVERIFY(before != B19200);
    QCOMPARE(LineSpeed(com9_.MasterFd()), speed_t(B19200));
}

void PortPromptTest::typedTextIsTakenAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("caption");
    // Connects, yet the caption ends in the bare "COM9": had the field completed it to the listed
    // entry, ":19200,N,8,1" would follow.
    QTest::newRow("start of a listed entry") << "COM9"
                                             << "Quelvarin V1.19 <=> COM9";
    QTest::newRow("listed port text") << "COM6:19200,N,8,1"
                                      << "Quelvarin V1.19 <=> COM6:19200,N,8,1";
    // Matches the start of the listed entries if case is ignored, so a completion to one of them
    // would connect and change the caption.
    QTest::newRow("lower case") << "com"
                                << "Quelvarin V1.19 | disconnected";
    QTest::newRow("port not listed") << "COM12:9600,N,8,1"
                                     << "Quelvarin V1.19 | disconnected";
}

// Typed into the field key by key and confirmed with Return: nothing completes it to an entry.
void PortPromptTest::typedTextIsTakenAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, caption);
    auto seen = std::make_shared<PromptSeen>();
    OnPrompt(seen, [typed](QInputDialog&, QComboBox& field) {
        // The field opens with a proposed port text; it is emptied first, so that the keys typed
        // next make up the whole text.
        field.lineEdit()->selectAll();
        QTest::keyClick(field.lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(field.lineEdit(), typed);
        QTest::keyClick(field.lineEdit(), Qt::Key_Return);
    });
    TForm1 form;
    QVERIFY(seen->Found);
    QCOMPARE(form.windowTitle(), caption);
}

void PortPromptTest::pathTextConnects()
{
    // Gives a text such as "/dev/pts/5:2400,N,8,1". The rate differs from the 19200 of the other
    // prompts, so the speed read at the end can be traced to this text.
    const QString text = com9_.SlavePath() + QStringLiteral(":2400,N,8,1");
    testsupport::AcceptPrompt(text);
    TForm1 form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Quelvarin V1.19 <=> ") + text);
    QVERIFY(form.Startsampling->isEnabled());
    QCOMPARE(LineSpeed(com9_.MasterFd()), speed_t(B2400));
}

void PortPromptTest::failedOpenSaysWhy()
{
    // ttyUSB31 is missing on any host one would test on; a ttyS node may exist without hardware.
    testsupport::AcceptPrompt(QStringLiteral("COM64:9600,N,8,1"));
    // Starts before the form is built, because the reason is written while the constructor tries
    // to open the port.
    testsupport::StandardErrorCapture standardError;
    auto form = std::make_unique<TForm1>();
    const QByteArray said = standardError.Text();
    QCOMPARE(form->windowTitle(), QStringLiteral("Quelvarin V1.19 | disconnected"));
    QCOMPARE(said, QByteArray("quelvarin: COM64 (/dev/ttyUSB31): nicht vorhanden\n"));
}

void PortPromptTest::nameRunningOnOpensNothing_data()
{
    QTest::addColumn<QString>("text");
    // The part the message must quote, which is the text up to the colon: "COM109:9600" gives
    // "COM109", and "COM100" without settings gives itself.
    QTest::addColumn<QString>("name");
    QTest::newRow("COM100") << "COM100"
                            << "COM100";
    QTest::newRow("COM10x") << "COM10x"
                            << "COM10x";
    QTest::newRow("COM10.5 with settings") << "COM10.5:19200,N,8,1"
                                           << "COM10.5";
    QTest::newRow("COM109 with settings") << "COM109:9600"
                                          << "COM109";
}

// Cutting the name at five characters would open COM10, which the user did not name.
void PortPromptTest::nameRunningOnOpensNothing()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    // A COM10 that really leads to a terminal is what makes the test bite: without it a name cut
    // to "COM10" would fail to open too, and the caption would look right.
    const QString link = devlink::PortLinkFolder() + QStringLiteral("/COM10");
    QVERIFY(QFile::link(com9_.SlavePath(), link));
    const speed_t before = LineSpeed(com9_.MasterFd());
    testsupport::AcceptPrompt(text);
    testsupport::StandardErrorCapture standardError;
    auto form = std::make_unique<TForm1>();
    const QByteArray said = standardError.Text();
    // Removed ahead of the checks, since a failing QCOMPARE leaves the function at once and
    // QFile::link in the next row fails if the link still exists.
    QFile::remove(link);
    QCOMPARE(form->windowTitle(), QStringLiteral("Quelvarin V1.19 | disconnected"));
    QCOMPARE(QString::fromUtf8(said),
             QStringLiteral("quelvarin: „%1“ ist kein Portname: nach COM1..COM99 muss „:“ oder das Ende folgen\n")
                 .arg(name));
    QVERIFY(!form->Startsampling->isEnabled());
    QCOMPARE(LineSpeed(com9_.MasterFd()), before);
}

void PortPromptTest::leftoverLinkOpensNothingForeign_data()
{
    // The id file's pid: one that has ended, or one that runs but holds no lock on the file.
    QTest::addColumn<bool>("running");
    QTest::newRow("an ended process") << false;
    QTest::newRow("a running process") << true;
}

// After a kill -9 of the device its link stays; a terminal that now has that number must not
// be opened, switched to raw 19200 baud or listed, whatever process now has the pid.
void PortPromptTest::leftoverLinkOpensNothingForeign()
{
    QFETCH(bool, running);
    sim::PseudoTerminal foreign;
    QVERIFY(foreign.IsOpen());
    const QString link = devlink::PortLinkFolder() + QStringLiteral("/COM7");
    QVERIFY(QFile::link(foreign.SlavePath(), link));
    pid_t pid = 1; // init runs as long as the machine does
    if (!running) {
        pid = fork();
        // The child leaves through _exit, so it runs none of the exit handlers it inherited from
        // the test. The waitpid below reaps it; unreaped, it would remain as a zombie and its pid
        // would still exist.
        if (pid == 0)
            _exit(0);
        QCOMPARE(waitpid(pid, nullptr, 0), pid);
    }
    QFile pidFile(link + QStringLiteral(".pid"));
    QVERIFY(pidFile.open(QIODevice::WriteOnly));
    pidFile.write(QByteArray::number(pid) + '\n');
    pidFile.close();
    // Makes sure that the hand-made link and id file count as a leftover, as the checks below are
    // about that case.
    QVERIFY(devlink::IsLeftoverLink(link));

    const speed_t before = LineSpeed(foreign.MasterFd());
    auto seen = std::make_shared<PromptSeen>();
    OnPrompt(seen, [](QInputDialog& prompt, QComboBox&) {
        // The name is entered although the list must not offer it, so that both ways to the
        // foreign terminal are tried.
        prompt.setTextValue(QStringLiteral("COM7:19200,N,8,1"));
        prompt.accept();
    });
    {
        // The inner block ends the form before the speed is read again, so a change made on
        // closing would show as well.
        TForm1 form;
        QVERIFY(seen->Found);
        QVERIFY2(!seen->Entries.join(u'\n').contains(QStringLiteral("COM7")), qPrintable(seen->Entries.join(u'\n')));
        // Null if nothing was opened, which passes; an open port passes as long as it is not the
        // foreign terminal.
        QSerialPort* opened = form.SerialLink().PortHandle();
        QVERIFY(!opened || !foreign.SlavePath().endsWith(opened->portName())); // Qt names it "pts/N"
    }
    QCOMPARE(LineSpeed(foreign.MasterFd()), before);
    // Both rows create the same two names, and linking over an existing one fails.
    QFile::remove(link);
    QFile::remove(link + QStringLiteral(".pid"));
}

// A port published while the prompt is open joins its list and leaves it when it goes; what the
// user has typed stays in the field throughout.
void PortPromptTest::listFollowsPortsPluggedInAndOut()
{
    sim::PseudoTerminal plugged;
    QVERIFY(plugged.IsOpen());
    const QString entry = QStringLiteral("COM8:19200,N,8,1 — Verknüpfung → ") + plugged.SlavePath();
    auto seen = std::make_shared<PromptSeen>();
    auto came = std::make_shared<QStringList>();
    auto went = std::make_shared<QStringList>();
    auto kept = std::make_shared<QStringList>();
    OnPrompt(seen, [&plugged, entry, came, went, kept](QInputDialog& prompt, QComboBox& field) {
        QTest::keyClicks(field.lineEdit(), QStringLiteral("X")); // over the default text, which is selected
        // Reads the field anew on each call, because the list changes while the prompt stays open.
        const auto entries = [&field] {
            QStringList all;
            for (int i = 0; i < field.count(); ++i)
                all << field.itemText(i);
            return all;
        };
        {
            // COM8 exists for the length of this block: the closing brace destroys the link, and
            // that is the unplugging the second wait looks for.
            const sim::PortLink link(QStringLiteral("COM8"), plugged.SlavePath());
            // The result of the wait is not used: after a timeout the copied list lacks the entry,
            // and the check behind the form fails with that list printed.
            testsupport::WaitFor([&] { return entries().contains(entry); });
            *came = entries();
            *kept << prompt.textValue();
        }
        testsupport::WaitFor([&] { return !entries().contains(entry); });
        *went = entries();
        *kept << prompt.textValue();
        prompt.reject();
    });
    TForm1 form;
    QVERIFY(seen->Found);
    QVERIFY(!seen->Entries.contains(entry));
    QVERIFY2(came->contains(entry), qPrintable(came->join(u'\n')));
    // One more than before, so nothing except COM8 has joined: two entries at the start must have
    // become three.
    QCOMPARE(came->size(), seen->Entries.size() + 1);
    QCOMPARE(*went, seen->Entries);
    QCOMPARE(*kept, (QStringList{QStringLiteral("X"), QStringLiteral("X")}));
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(PortPromptTest)
#include "test_portprompt.moc"
