// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/HistoryKeeper.h"

#include <QMetaObject>

namespace capture {

// Runs the history's disk work on one worker thread. The constructor, Keep and Clear queue jobs
// through Post, Work runs them in the order queued, and Report sends each result back as a signal
// through the keeper's event loop. The mutex guards the queue, the count of waiting keeps and the
// ending flag; the jobs use history_ without it, relying on there being a single worker.
bool HistoryKeeper::KeepingOn()
{
    const QString setting = qEnvironmentVariable("QUELVARIN_KEEP").trimmed().toLower();
    return setting != QStringLiteral("0") && setting != QStringLiteral("off") && setting != QStringLiteral("no");
}

HistoryKeeper::HistoryKeeper(CaptureHistory history, bool keeping, QObject* parent)
    : QObject(parent), history_(std::move(history)), keeping_(keeping)
{
    // Queued before the thread starts, so the listing runs ahead of any keep or clear.
    Post([this] {
        const QList<KeptNote> notes = history_.Notes();
        Report([this, notes] { emit Listed(notes); });
    });
    worker_ = std::thread([this] { Work(); });
}

HistoryKeeper::~HistoryKeeper()
{
    {
        // Set under the lock, or the worker could test its condition, miss the change and sleep
        // through the notification, leaving join waiting.
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

void HistoryKeeper::Keep(const Recording& taken, const QDateTime& time, const QString& source, std::uint8_t mask)
{
    if (!keeping_)
        return;
    {
        const std::lock_guard lock(mutex_);
        // The count includes the keep being stored, as it drops only afterwards: with 64
        // outstanding, the next is turned away.
        if (waitingKeeps_ >= MaxWaiting) {
            // Reported from here: the thread is stuck on the disk.
            QMetaObject::invokeMethod(
                this, [this] { emit KeepFailed(QStringLiteral("Der Datenträger ist zu langsam")); },
                Qt::QueuedConnection);
            return;
        }
        ++waitingKeeps_;
    }
    Post([this, taken, time, source, mask] {
        QString name;
        const std::optional<platform::IoError> error = history_.Keep(taken, time, source, mask, &name);
        {
            // Lowered after a failed store too, or failures would use up the places for good.
            const std::lock_guard lock(mutex_);
            --waitingKeeps_;
        }
        if (error) {
            const QString reason = platform::IoErrorMessage(*error);
            Report([this, reason] { emit KeepFailed(reason); });
            return;
        }
        const KeptCapture kept{name, time, source, mask, taken};
        Report([this, kept] { emit Kept(kept); });
    });
}

void HistoryKeeper::Clear()
{
    Post([this] {
        history_.Clear();
        Report([this] { emit Cleared(); });
    });
}

void HistoryKeeper::Post(std::function<void()> job)
{
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void HistoryKeeper::Work()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
            if (jobs_.empty())
                return; // ending, and everything handed over is done
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs with the lock released, so callers of Keep and Clear never wait for the disk.
        job();
    }
}

void HistoryKeeper::Report(std::function<void()> signal)
{
    QMetaObject::invokeMethod(this, std::move(signal), Qt::QueuedConnection);
}

} // namespace capture
