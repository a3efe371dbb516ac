// SPDX-License-Identifier: GPL-3.0-or-later
// Turns Ctrl+C and SIGTERM into a Qt signal on the event loop, so a wait can end cleanly; work
// without an event loop asks ReceivedSignal between its steps.
#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>

namespace cli {

class InterruptNotifier : public QObject {
    Q_OBJECT

public:
    explicit InterruptNotifier(QObject* parent = nullptr);
    ~InterruptNotifier() override;

    // SIGINT or SIGTERM once one has come, else 0.
    static int ReceivedSignal();
    // The exit code for it: 128 + its number, as a shell reports a program the signal ended.
    static int ExitCodeFor(int signal) { return 128 + signal; }

signals:
    void Interrupted(int signal);

private:
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace cli
