// SPDX-License-Identifier: GPL-3.0-or-later
// Turns Ctrl+C and SIGTERM into a Qt signal on the event loop, so a wait can end cleanly.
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

signals:
    void Interrupted();

private:
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace cli
