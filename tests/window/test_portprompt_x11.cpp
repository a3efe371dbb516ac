// The port prompt under X11 on an X server of the test's own: a real mouse click, as the window
// system delivers it, picks an entry from the drop-down, and Return confirms it.
#include "sim/PortLink.h"
#include "sim/PseudoTerminal.h"
#include "tests/support/PromptAnswer.h"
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

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace {

// Xvfb on a display it picks itself (-displayfd), ended with the test.
class OwnXServer {
public:
    OwnXServer()
    {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM); // a test that crashes takes its server along
            dup2(ready[1], 3);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x800x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        QByteArray number;
        pollfd wait{ready[0], POLLIN, 0};
        char c = 0;
        while (!number.endsWith('\n') && poll(&wait, 1, 30000) == 1 && read(ready[0], &c, 1) == 1)
            number += c;
        close(ready[0]);
        if (number.endsWith('\n'))
            display_ = ':' + number.trimmed();
    }
    ~OwnXServer()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    QByteArray Display() const { return display_; }

private:
    pid_t pid_ = -1;
    QByteArray display_;
};

// Moves the pointer there and clicks through the X server, not through Qt.
bool RealClick(QPoint global)
{
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
                              QStringLiteral("click"), QStringLiteral("1")}) == 0;
}

bool RealKey(const QString& key)
{
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), key}) == 0;
}

} // namespace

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
    testsupport::OnNextModal([&](QWidget* modal) {
        auto* prompt = qobject_cast<QInputDialog*>(modal);
        QComboBox* field = prompt ? prompt->findChild<QComboBox*>() : nullptr;
        if (!field || !QTest::qWaitForWindowExposed(prompt)) {
            steps << QStringLiteral("no prompt with a drop-down");
            modal->close();
            return;
        }
        QAbstractItemView* list = field->view();
        if (!RealClick(field->mapToGlobal(QPoint(field->width() - 6, field->height() / 2))) ||
            !QTest::qWaitFor([list] { return list->isVisible(); }, 10000))
            steps << QStringLiteral("the list did not open");
        const QModelIndex com9 = list->model()->index(1, 0);
        if (!RealClick(list->viewport()->mapToGlobal(list->visualRect(com9).center())) ||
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

int main(int argc, char* argv[])
{
    const OwnXServer server;
    if (server.Display().isEmpty()) {
        std::fputs("Xvfb did not start\n", stderr);
        return 1;
    }
    qputenv("DISPLAY", server.Display());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    PortPromptX11Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_portprompt_x11.moc"
