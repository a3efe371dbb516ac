// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/window/Probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <ctime>
#include <functional>

namespace benchprobe {
namespace {

long long Ns(const timespec& t)
{
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

class ExposeWatch : public QObject {
public:
    explicit ExposeWatch(std::function<void()> done) : done_(std::move(done)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed() && done_) {
            // Qt paints and flushes the first frame while it handles this expose; report after it.
            QTimer::singleShot(0, std::move(done_));
            done_ = nullptr;
        }
        return false;
    }

private:
    std::function<void()> done_;
};

class PaintCount : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

} // namespace

long long MonotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return Ns(t);
}

long long ProcessCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return Ns(t);
}

namespace {

// Calls done once the window is exposed and its first frame has been painted.
void WhenFirstShown(QWidget* window, std::function<void()> done)
{
    window->winId(); // creates the native window, so its QWindow can be watched before the show
    auto* watch = new ExposeWatch(std::move(done));
    watch->setParent(window->windowHandle());
    window->windowHandle()->installEventFilter(watch);
}

} // namespace

void ShowAndWait(QWidget* window)
{
    bool shown = false;
    WhenFirstShown(window, [&shown] { shown = true; });
    window->show();
    while (!shown)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void ServeKeySteps(QWidget* target, QWidget* painted, int key, int steps, const std::function<void()>& prepare)
{
    PaintCount paints;
    painted->installEventFilter(&paints);
    const auto step = [&] {
        const int before = paints.count;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        QCoreApplication::sendEvent(target, &release);
        while (paints.count == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Whatever the paint left queued belongs to this step too.
        QCoreApplication::processEvents();
    };
    // Between batches the window waits here unpainted, while the parent times the other one.
    for (char line[64]; std::fgets(line, sizeof line, stdin);) {
        if (prepare)
            prepare();
        for (int i = 0; i < WarmUpSteps; ++i)
            step();
        // The parent reads the X server's clock on this word.
        std::printf("go\n");
        std::fflush(stdout);
        // Around the timed steps only: the clock reads the kernel's run time of every thread.
        const long long cpu0 = ProcessCpuNs(), wall0 = MonotonicNs();
        for (int i = 0; i < steps; ++i)
            step();
        const long long cpu = ProcessCpuNs() - cpu0, wall = MonotonicNs() - wall0;
        std::printf("%lld %lld\n", cpu / steps, wall / steps);
        std::fflush(stdout);
    }
    painted->removeEventFilter(&paints);
}

} // namespace benchprobe
