// SPDX-License-Identifier: GPL-3.0-or-later
// The port prompt under X11: a real mouse click, as the window
// system delivers it, picks an entry from the drop-down, and Return confirms it.
#include "sim/PortLink.h"
#include "sim/PseudoTerminal.h"
#include "tests/support/PromptAnswer.h"
#include "tests/support/X11Window.h"
#include "window/Unit1.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// The key goes through the X server to the window that has the focus, so there is no widget to
// name. execute blocks until xdotool ends and gives a negative value if it cannot start, which
// counts as false here; what the key causes has to be waited for afterwards.
bool RealKey(const QString& key)
{
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), key}) == 0;
}

} // namespace

// Publishes two ports, then works the prompt with input sent through the X server while the form's
// constructor is still waiting in it. Failures inside the callback are gathered as text and
// checked after the constructor has returned.
class PortPromptX11Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void realClickChoosesAnEntry();

private:
    QTemporaryDir config_;
    sim::PseudoTerminal com6_, com9_;
    std::unique_ptr<sim::PortLink> link6_, link9_;
};

void PortPromptX11Test::initTestCase()
{
    // Another platform plugin would show no X window for xdotool to act on.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    link6_ = std::make_unique<sim::PortLink>(QStringLiteral("COM6"), com6_.SlavePath());
    link9_ = std::make_unique<sim::PortLink>(QStringLiteral("COM9"), com9_.SlavePath());
    QCOMPARE(link9_->Result(), sim::PortLink::Outcome::Published);
}

void PortPromptX11Test::realClickChoosesAnEntry()
{
    QStringList steps; // what went wrong, if anything, while the prompt was up
    QString chosen;
    // Capturing the locals by reference is sound because the callback runs within the form's
    // constructor below, while they still exist.
    testsupport::OnNextModal([&](QWidget* modal) {
        auto* prompt = qobject_cast<QInputDialog*>(modal);
        QComboBox* field = prompt ? prompt->findChild<QComboBox*>() : nullptr;
        if (!field || !QTest::qWaitForWindowExposed(prompt)) {
            steps << QStringLiteral("no prompt with a drop-down");
            // Closed even on failure, so that the constructor returns and the steps get reported.
            modal->close();
            return;
        }
        QAbstractItemView* list = field->view();
        // Six pixels in from the right edge lies the arrow; a click on the text of an editable
        // field would place the cursor instead.
        if (!testsupport::RealClick(field->mapToGlobal(QPoint(field->width() - 6, field->height() / 2))) ||
            !QTest::qWaitFor([list] { return list->isVisible(); }, 10000))
            steps << QStringLiteral("the list did not open");
        // Row 1 is COM9, after COM6 in row 0: it differs from the default text, so the choice is
        // visible.
        const QModelIndex com9 = list->model()->index(1, 0);
        if (!testsupport::RealClick(list->viewport()->mapToGlobal(list->visualRect(com9).center())) ||
            !QTest::qWaitFor([list] { return !list->isVisible(); }, 10000))
            steps << QStringLiteral("the click did not close the list");
        chosen = prompt->textValue();
        if (!RealKey(QStringLiteral("Return")) || !QTest::qWaitFor([prompt] { return !prompt->isVisible(); }, 10000)) {
            steps << QStringLiteral("Return did not confirm");
            prompt->reject();
        }
    });
    TForm1 form;
    QVERIFY2(steps.isEmpty(), qPrintable(steps.join(u'\n')));
    QCOMPARE(chosen, QStringLiteral("COM9:19200,N,8,1"));
    QVERIFY2(form.windowTitle().startsWith(QStringLiteral("Quelvarin V1.19 <=> COM9:19200,N,8,1")),
             qPrintable(form.windowTitle()));
    QVERIFY(form.Startsampling->isEnabled());
}

QTEST_MAIN(PortPromptX11Test)
#include "test_portprompt_x11.moc"
