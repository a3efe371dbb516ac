// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/window/VirtualDisplay.h"

#include "bench/window/Probe.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcessEnvironment>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include <sched.h>

namespace benchprobe {

// Runs an X server for the benchmark and starts child programs against it, with figures read from
// the system. The constructor must get a display number from the server before children can be
// pointed at it, and an empty name is what marks a failed start. The CPUs are split only after
// that, since the server's threads are found by its process id. A thread hands its CPU set on to
// the processes it starts, so the split reaches children started later and not earlier ones.
void VirtualDisplay::KeepServerApart()
{
    const auto server = pid_t(server_.processId());
    cpu_set_t ours;
    if (sched_getaffinity(0, sizeof ours, &ours) != 0 || CPU_COUNT(&ours) < 2)
        return;
    int last = CPU_SETSIZE - 1;
    // At least two CPUs are set at this point, so the search ends; with CPUs 0 to 7 allowed it
    // stops at 7.
    while (!CPU_ISSET(last, &ours))
        --last;
    cpu_set_t alone;
    CPU_ZERO(&alone);
    CPU_SET(last, &alone);
    CPU_CLR(last, &ours);
    bool moved = false; // every thread of the server's; an affinity is a thread's own
    for (const QString& thread :
         QDir(QStringLiteral("/proc/%1/task").arg(server)).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        moved |= sched_setaffinity(pid_t(thread.toInt()), sizeof alone, &alone) == 0;
    // This process gives up the last CPU only if some server thread went there; otherwise both
    // keep what they had.
    if (moved)
        sched_setaffinity(0, sizeof ours, &ours);
}

VirtualDisplay::VirtualDisplay()
{
    // -displayfd picks a free display and writes its number to the given descriptor.
    server_.start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                   QStringLiteral("1600x900x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!server_.waitForStarted(10000))
        return;
    // One read may bring only part of the number, so this waits for a whole line. It ends when ten
    // seconds pass without output or when the server exits.
    while (!server_.canReadLine() && server_.waitForReadyRead(10000)) {
    }
    const QByteArray number = server_.readLine().trimmed();
    // Output "99" becomes ":99"; no output leaves the name empty, and IsUp() then returns false.
    if (!number.isEmpty())
        display_ = QStringLiteral(":") + QString::fromLatin1(number);
}

VirtualDisplay::~VirtualDisplay()
{
    server_.terminate();
    server_.waitForFinished(5000);
}

// Reads the running total of the server's process clock, so the cost of a stretch of work is the
// difference of two calls. A clock that can't be read gives 0.
long long VirtualDisplay::ServerCpuNs() const
{
    clockid_t clock{};
    timespec t{};
    if (clock_getcpuclockid(pid_t(server_.processId()), &clock) != 0 || clock_gettime(clock, &t) != 0)
        return 0;
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

QProcessEnvironment ChildEnvironment(const VirtualDisplay& display)
{
    // The environment is copied at each call, so variables the caller set with qputenv shortly
    // before reach the child too.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display.Name());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

ChildOutput RunChild(const VirtualDisplay& display, const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess child;
    child.setProcessEnvironment(ChildEnvironment(display));
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ChildOutput output;
    output.startedNs = MonotonicNs();
    child.start(QCoreApplication::applicationDirPath() + QStringLiteral("/") + program, arguments);
    // A timeout, a failed start, a crash and a non-zero exit code all end here, with startedNs set
    // and fields empty.
    if (!child.waitForFinished(timeoutMs) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        child.kill();
        // kill() only asks for the end; waiting makes sure the process is gone before the QProcess
        // is destroyed.
        child.waitForFinished();
        return output;
    }
    // A child that succeeds without printing still gives one empty field, so callers check the
    // number of fields.
    output.fields = child.readLine().trimmed().split(' ');
    return output;
}

// Sorts its own copy, so the caller's list keeps its order. The values 4, 1, 3, 2 give (2 + 3) / 2
// = 2.5, and an empty list gives 0.
double Median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace benchprobe
