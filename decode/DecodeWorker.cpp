// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/DecodeWorker.h"

#include <QMetaObject>

namespace decode {

DecodeWorker::DecodeWorker(QObject* parent, RunFunction run) : QObject(parent), Run(std::move(run))
{
    if (!Run)
        Run = [this](const DecodeConfig& config, const capture::SampleArray& samples, int rateIndex,
                     const std::atomic<bool>* cancel) { return Client.Run(config, samples, rateIndex, cancel); };
}

DecodeWorker::~DecodeWorker()
{
    {
        const std::lock_guard lock(Mutex);
        Stopping = true;
        Cancel = true;
    }
    Wake.notify_one();
    if (Thread.joinable())
        Thread.join();
}

void DecodeWorker::Start()
{
    if (Thread.joinable())
        return;
    Thread = std::thread([this] { Loop(); });
}

quint64 DecodeWorker::Request(const DecodeConfig& config, const capture::SampleArray& samples, int rateIndex)
{
    const quint64 number = ++Latest;
    {
        const std::lock_guard lock(Mutex);
        Pending = Job{number, config, samples, rateIndex};
        Cancel = true; // the run going on, if any, is out of date
    }
    Wake.notify_one();
    Start();
    return number;
}

void DecodeWorker::Loop()
{
    Failure = Client.Start();
    QMetaObject::invokeMethod(this, &DecodeWorker::CatalogReady, Qt::QueuedConnection);
    for (;;) {
        Job job;
        {
            std::unique_lock lock(Mutex);
            Wake.wait(lock, [this] { return Stopping || Pending; });
            if (Stopping)
                return;
            job = std::move(*Pending);
            Pending.reset();
            Cancel = false;
        }
        DecodeResult result = Run(job.config, job.samples, job.rateIndex, &Cancel);
        if (result.cancelled)
            continue;
        // A bound or the process's end is one line in the strip.
        result = WithStopLine(std::move(result), job.config, Client.Bounds());
        QMetaObject::invokeMethod(
            this, [this, number = job.number, shown = std::move(result)] { Deliver(number, shown); },
            Qt::QueuedConnection);
    }
}

void DecodeWorker::Deliver(quint64 number, const DecodeResult& result)
{
    // A request made after this run began makes its result out of date, even if it finished.
    if (number == Latest)
        emit ResultReady(number, result);
}

} // namespace decode
