// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding off the window's thread: one run at a time, and only the newest request's result is
// delivered; an older run is cancelled and its result dropped.
#pragma once

#include "decode/DecodeRun.h"

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace decode {

using RunFunction =
    std::function<DecodeResult(const DecodeConfig&, const capture::SampleArray&, int, const std::atomic<bool>*)>;

class DecodeWorker : public QObject {
    Q_OBJECT

public:
    // The thread starts with the first request, so that creating a worker costs nothing.
    explicit DecodeWorker(QObject* parent = nullptr, RunFunction run = RunDecoders);
    ~DecodeWorker() override;

    // Starts the library and the thread, which first loads the installed decoders: CatalogReady
    // follows. Request does this too.
    void Start();

    // Returns the request's number; ResultReady follows for it unless a newer request comes first.
    quint64 Request(const DecodeConfig& config, const capture::SampleArray& samples, int rateIndex);
    quint64 LatestRequest() const { return Latest; }

signals:
    void CatalogReady(); // InstalledDecoders returns at once from now on
    void ResultReady(quint64 request, const decode::DecodeResult& result);

private:
    struct Job {
        quint64 number;
        DecodeConfig config;
        capture::SampleArray samples;
        int rateIndex;
    };

    void Loop();
    void Deliver(quint64 number, const DecodeResult& result);

    RunFunction Run;
    quint64 Latest = 0; // the window's thread only
    std::mutex Mutex;
    std::condition_variable Wake;
    std::optional<Job> Pending;
    bool Stopping = false;
    std::atomic<bool> Cancel{false};
    std::thread Thread;
};

} // namespace decode
