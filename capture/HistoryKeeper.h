// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps captures in the history on a thread of its own, so a slow or failing disk never holds up
// capturing; what is waiting is stored before the keeper goes.
#pragma once

#include "capture/CaptureHistory.h"

#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace capture {

class HistoryKeeper : public QObject {
    Q_OBJECT

public:
    // Captures waiting beyond this are not kept: the disk is far slower than any series.
    static constexpr int MaxWaiting = 64;

    // Keeping is on unless QUELVARIN_KEEP is 0, off or no.
    static bool KeepingOn();

    // Lists the history on the thread at once; Listed follows.
    explicit HistoryKeeper(CaptureHistory history, bool keeping = KeepingOn(), QObject* parent = nullptr);
    // Waits until every capture handed over is stored.
    ~HistoryKeeper() override;

    const CaptureHistory& History() const { return history_; }
    bool Keeping() const { return keeping_; }

    // Nothing happens with keeping off.
    void Keep(const Recording& taken, const QDateTime& time, const QString& source, std::uint8_t mask);
    void Clear();

signals:
    // Newest first, as on the disk when the keeper began.
    void Listed(const QList<capture::KeptNote>& notes);
    void Kept(const capture::KeptCapture& kept);
    void KeepFailed(const QString& reason);
    void Cleared();

private:
    void Post(std::function<void()> job);
    void Work();
    // Runs on the thread; the signal is emitted on the keeper's own.
    void Report(std::function<void()> signal);

    CaptureHistory history_;
    const bool keeping_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    int waitingKeeps_ = 0;
    bool ending_ = false;
    std::thread worker_;
};

} // namespace capture
