// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding off the window's thread, in a decoder process of the worker's own: one run at a time,
// and only the newest request's result is delivered; an older run is cancelled and its result dropped.
#pragma once

#include "decode/DecodeResult.h"
#include "decode/DecoderClient.h"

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
    // The thread starts with the first request, so that creating a worker costs nothing. Without
    // run, the decoder process decodes.
    explicit DecodeWorker(QObject* parent = nullptr, RunFunction run = {});
    ~DecodeWorker() override;

    // Starts the thread, which first starts the decoder process and takes its catalog:
    // CatalogReady follows. Request does this too.
    void Start();
    // After CatalogReady: why the decoder process could not start, or nothing.
    const std::optional<QString>& StartFailure() const { return Failure; }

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

    DecoderClient Client; // the worker's thread only
    RunFunction Run;
    std::optional<QString> Failure;
    quint64 Latest = 0; // the window's thread only
    std::mutex Mutex;
    std::condition_variable Wake;
    std::optional<Job> Pending;
    bool Stopping = false;
    std::atomic<bool> Cancel{false};
    std::thread Thread;
};

} // namespace decode
