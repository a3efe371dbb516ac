// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/InterruptNotifier.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

// A handler may only note the signal and write to a pipe; the event loop reads the other end.
int wakeUp[2] = {-1, -1};
volatile std::sig_atomic_t received = 0;

void OnSignal(int signal)
{
    // Stored before the write, so the number is there when the event loop wakes.
    received = signal;
    const char byte = 1;
    // The result may be ignored: if the pipe is full, unread bytes already wake the loop.
    [[maybe_unused]] const ssize_t written = ::write(wakeUp[1], &byte, 1);
}

void Handle(int signal, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

} // namespace

InterruptNotifier::InterruptNotifier(std::initializer_list<int> handled, QObject* parent)
    : QObject(parent), handled_(handled)
{
    // Without a pipe no handler is installed and the signals keep their disposition. O_NONBLOCK
    // keeps the handler from blocking and lets the draining loop end.
    if (::pipe2(wakeUp, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(wakeUp[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        // Signals that pile up are drained together and give one Interrupted with the latest
        // number.
        while (::read(wakeUp[0], &byte, 1) > 0) {
        }
        emit Interrupted(ReceivedSignal());
    });
    for (const int signal : handled_)
        Handle(signal, OnSignal);
}

int InterruptNotifier::ReceivedSignal()
{
    return received;
}

InterruptNotifier::~InterruptNotifier()
{
    // Handlers go first, so none can write to a closed or reused descriptor.
    for (const int signal : handled_)
        Handle(signal, SIG_DFL);
    notifier_.reset();
    for (int& end : wakeUp) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}

} // namespace platform
