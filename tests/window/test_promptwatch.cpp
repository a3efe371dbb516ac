// SPDX-License-Identifier: GPL-3.0-or-later
// The watch the port prompt's list follows outlives each prompt: closing an inotify descriptor
// makes the kernel wait for a grace period, which the window would wait for after every answer.
// Kept from one prompt to the next, it still follows the ports at the next prompt.
#include "sim/PortLink.h"
#include "sim/PseudoTerminal.h"
#include "tests/support/PromptAnswer.h"
#include "tests/support/Wait.h"
#include "window/Unit1.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// The inotify descriptors the process holds now.
int InotifyDescriptors()
{
    int count = 0;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& name : descriptors.entryList(QDir::System | QDir::NoDotAndDotDot))
        if (QFileInfo(descriptors.filePath(name)).symLinkTarget().endsWith(QStringLiteral("anon_inode:inotify")))
            ++count;
    return count;
}

QStringList Entries(const QComboBox& field)
{
    QStringList all;
    for (int i = 0; i < field.count(); ++i)
        all << field.itemText(i);
    return all;
}

} // namespace

class PromptWatchTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void closingThePromptClosesNoWatch();
    void nextPromptFollowsPortsToo();

private:
    QTemporaryDir config_;
};

void PromptWatchTest::initTestCase()
{
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
}

void PromptWatchTest::closingThePromptClosesNoWatch()
{
    auto whileOpen = std::make_shared<int>(-1);
    testsupport::OnNextModal([whileOpen](QWidget* modal) {
        *whileOpen = InotifyDescriptors();
        if (auto* prompt = qobject_cast<QInputDialog*>(modal))
            prompt->reject();
    });
    TForm1 form;
    QVERIFY(*whileOpen > 0);
    QCOMPARE(InotifyDescriptors(), *whileOpen);
}

void PromptWatchTest::nextPromptFollowsPortsToo()
{
    testsupport::CancelPrompt();
    TForm1 form;
    sim::PseudoTerminal plugged;
    QVERIFY(plugged.IsOpen());
    const QString entry = QStringLiteral("COM8:19200,N,8,1 — Verknüpfung → ") + plugged.SlavePath();
    auto before = std::make_shared<QStringList>();
    auto came = std::make_shared<bool>(false);
    testsupport::OnNextModal([&plugged, entry, before, came](QWidget* modal) {
        auto* prompt = qobject_cast<QInputDialog*>(modal);
        auto* field = prompt ? prompt->findChild<QComboBox*>() : nullptr;
        if (field) {
            *before = Entries(*field);
            const sim::PortLink link(QStringLiteral("COM8"), plugged.SlavePath());
            *came = testsupport::WaitFor([&] { return Entries(*field).contains(entry); });
        }
        if (prompt)
            prompt->reject();
    });
    form.BtnPort->click();
    QVERIFY(!before->contains(entry));
    QVERIFY(*came);
}

QTEST_MAIN(PromptWatchTest)
#include "test_promptwatch.moc"
