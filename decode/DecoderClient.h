// SPDX-License-Identifier: GPL-3.0-or-later
// A decoder process of our own (quelvarin-decoder), driven from one thread: started on first use,
// replaced when it retires or dies, so that the library's faults never reach the caller's process.
// Its calls wait for the process: the window makes them off its own thread (DecodeWorker).
#pragma once

#include "capture/CaptureState.h"
#include "decode/DecodeResult.h"
#include "decode/DecoderProtocol.h"
#include "decode/DecoderStack.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <vector>

#include <sys/types.h>

namespace decode {

class DecoderClient {
public:
    explicit DecoderClient(DecodeBounds bounds = {});
    ~DecoderClient(); // lets the processes end and waits a moment for them
    DecoderClient(const DecoderClient&) = delete;
    DecoderClient& operator=(const DecoderClient&) = delete;

    // Starts a process when none runs and waits for it to be ready; the catalog is then in
    // InstalledDecoders. Nothing, or why decoding cannot start (the program is missing, the
    // library did not start).
    std::optional<QString> Start();

    // One decode in the process, waiting for its answer. Cancel makes it return at once with
    // cancelled set; the process's late answer is dropped. A process that ends without answering
    // gives Stop::ProcessDied, and the next run starts a fresh one.
    DecodeResult Run(const DecodeConfig& config, const capture::SampleArray& samples, int rateIndex,
                     const std::atomic<bool>* cancel = nullptr);

    const DecodeBounds& Bounds() const { return Limits; }
    pid_t ProcessId() const { return Pid; } // 0 when none runs

    // QUELVARIN_DECODER when set, else quelvarin-decoder beside the running program.
    static QString Program();

private:
    using Clock = std::chrono::steady_clock;
    enum class Wait { Answer, Cancelled, Ended, TimedOut };

    std::optional<QString> Spawn();
    bool Send(const Message& message);
    Wait Receive(Message& message, Clock::time_point deadline, const std::atomic<bool>* cancel);
    void Retire(); // closes the process's input: it ends by itself
    void Kill();
    void Reap(bool wait);

    DecodeBounds Limits;
    int Socket = -1;
    pid_t Pid = 0;
    bool Ready = false;
    MessageReader Reader;
    quint64 Number = 0;
    std::vector<pid_t> Retired;
};

} // namespace decode
