// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the signals it is given (Ctrl+C, SIGTERM, ...) into a Qt signal on the event loop, so a
// program can end cleanly; work without an event loop asks ReceivedSignal between its steps.
// One at a time: the handler and its pipe are the process's own.
#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <initializer_list>
#include <memory>
#include <vector>

namespace platform {

class InterruptNotifier : public QObject {
    Q_OBJECT

public:
    // Handles the signals named, e.g. {SIGINT, SIGTERM}, until it is destroyed; then they are
    // back to their default.
    explicit InterruptNotifier(std::initializer_list<int> handled, QObject* parent = nullptr);
    ~InterruptNotifier() override;

    // The last of the handled signals that came, else 0.
    static int ReceivedSignal();
    // The exit code for it: 128 + its number, as a shell reports a program the signal ended.
    static int ExitCodeFor(int signal) { return 128 + signal; }

signals:
    void Interrupted(int signal);

private:
    std::vector<int> handled_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace platform
