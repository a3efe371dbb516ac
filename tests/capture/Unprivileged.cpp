// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/capture/Unprivileged.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {
namespace {

constexpr uid_t NobodyId = 65534;

// The child runs from a copy of this program in a fresh folder that anyone may enter: the build
// folder may lie where "nobody" cannot reach it (root's home is closed to others).
QString ReachableCopyOfThisProgram()
{
    // Both statics are set up once, on the first call, and the folder must come first because the
    // copy goes into it. Later calls reuse the same copy, or the same empty string if copying
    // failed. The folder is removed when the program ends.
    static QTemporaryDir folder;
    static const QString copy = [] {
        const QString path = folder.filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        if (!folder.isValid() || !QFile::copy(QCoreApplication::applicationFilePath(), path))
            return QString();
        const auto anyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                            QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        // QTemporaryDir makes its folder for the owner alone, so without this the child could not
        // enter it.
        QFile::setPermissions(folder.path(), anyone);
        QFile::setPermissions(path, anyone);
        MakeReachable(path);
        return path;
    }();
    return copy;
}

void DropToNobodyWhenRoot(QProcess& child)
{
    if (RunningAsRoot()) {
        // The modifier runs in the child process between fork and exec, so the test program itself
        // keeps its root rights.
        child.setChildProcessModifier([] {
            // The order matters: once setuid has given up root, the process may no longer change
            // its groups. If a step fails the child leaves with 125 instead of running the program
            // as root, and _exit skips the exit handlers and buffers inherited from the parent.
            if (::setgroups(0, nullptr) != 0 || ::setgid(NobodyId) != 0 || ::setuid(NobodyId) != 0)
                ::_exit(125);
        });
    }
}

} // namespace

bool RunningAsRoot()
{
    return ::geteuid() == 0;
}

void MakeReachable(const QString& path)
{
    QString dir = QFileInfo(path).absoluteFilePath();
    // Climbs from path to the root: /tmp/x/prog leads to /tmp/x, /tmp and /. The parent of the
    // root is the root itself, which ends the loop.
    for (;;) {
        const QByteArray name = QFile::encodeName(dir);
        struct stat info {};
        // Only folders are changed, so a file at the end of path keeps its mode. The other bits
        // are kept, the sticky bit of 1777 among them; S_IXOTH allows passing through but not
        // listing.
        if (::stat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode))
            ::chmod(name.constData(), (info.st_mode & 07777) | S_IXOTH);
        const QString parent = QFileInfo(dir).path();
        if (parent == dir)
            break;
        dir = parent;
    }
}

ChildRun RunSelfAsChild(const QStringList& arguments)
{
    const QString program = ReachableCopyOfThisProgram();
    if (program.isEmpty())
        return {};
    QProcess child;
    child.setProgram(program);
    child.setWorkingDirectory(QFileInfo(program).path());
    child.setArguments(QStringList{QString::fromLatin1(ChildFlag)} + arguments);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Lets the child create windows without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The root user's runtime folder is closed to the child.
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    child.setProcessEnvironment(environment);
    // The child's error output appears with that of the tests, while standard output is kept apart
    // for ChildRun.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    DropToNobodyWhenRoot(child);
    child.start();
    // Also false when the child could not be started. Either way the caller gets exit code -1 and
    // no output; the second wait collects the killed process before QProcess is destroyed.
    if (!child.waitForFinished(30000)) {
        child.kill();
        child.waitForFinished();
        return {};
    }
    // A crash also gives -1, but keeps what the child had printed.
    return {child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1, child.readAllStandardOutput()};
}

bool PlantLinkAsOther(const QString& target, const QString& link)
{
    QProcess child;
    child.setProgram(QStringLiteral("ln"));
    // After "--" a target that begins with a dash is not taken for an option.
    child.setArguments({QStringLiteral("-s"), QStringLiteral("--"), target, link});
    // The current folder may be closed to the other user, while the root folder can normally be
    // entered. A relative link path would therefore be resolved from there.
    child.setWorkingDirectory(QStringLiteral("/"));
    DropToNobodyWhenRoot(child);
    child.start();
    return child.waitForFinished(30000) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

} // namespace testsupport
