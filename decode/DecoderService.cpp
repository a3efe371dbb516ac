// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/DecoderService.h"

#include "decode/DecodeRun.h"
#include "decode/DecoderProtocol.h"
#include "decode/ResidentMemory.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <optional>
#include <thread>

#include <unistd.h>

namespace decode {
namespace {

using Clock = std::chrono::steady_clock;
// Serves decode requests in the decoder process. Inbox::Read, on a thread of its own, takes
// messages from the input and keeps the newest request; ServeDecoders takes that one, runs the
// decoders and writes the result. Watch, on another thread, looks at the run's bounds and, when
// one is passed, writes the partial result itself and ends the process. Arm and Disarm must
// enclose each run, because Watch holds a pointer to that run's RunProgress.
constexpr auto WatchStep = std::chrono::milliseconds(20);

// The serving thread and the watch both write to the output: one lock for the whole message keeps
// their bytes from mixing.
std::mutex OutputMutex;

bool WriteAll(int fd, const QByteArray& bytes)
{
    const std::lock_guard lock(OutputMutex);
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// Requests as they come: the newest one waits to run, and its arrival cancels the run going on.
struct Inbox {
    std::mutex mutex;
    std::condition_variable wake;
    std::optional<DecodeRequest> pending;
    bool closed = false;
    std::atomic<bool> cancel{false};

    void Read(int fd)
    {
        MessageReader reader;
        char buffer[65536];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got > 0)
                reader.Append(buffer, got);
            while (auto message = got > 0 ? reader.Next() : std::nullopt)
                if (auto* request = std::get_if<DecodeRequest>(&*message)) {
                    const std::lock_guard lock(mutex);
                    pending = std::move(*request);
                    cancel = true;
                    wake.notify_all();
                }
            if (got <= 0 || reader.Broken())
                break;
        }
        const std::lock_guard lock(mutex);
        // The pending request is left alone: one that came before the input closed is still run.
        closed = true;
        cancel = true;
        wake.notify_all();
    }
};

// Ends the process from its own thread when the run it watches passes a bound: the decoder's
// thread may be in a loop that never gives the run back.
class Watch {
public:
    // Thread is the last member, so the others are built before Loop uses them.
    explicit Watch(int output) : Output(output), Thread([this] { Loop(); }) { Thread.detach(); }

    void Arm(const DecodeRequest& request, RunProgress& progress)
    {
        const std::lock_guard lock(Mutex);
        Request = request.number;
        Progress = &progress;
        Deadline = Clock::now() + std::chrono::milliseconds(request.bounds.milliseconds);
        // The bound counts growth from here: at 80 MB with a bound of 500 MB the limit is 580 MB.
        MemoryLimit = ResidentBytes() + request.bounds.memoryBytes;
        Full = false;
        Armed = true;
        Wake.notify_all();
    }

    // After the run; a run that passed a bound meanwhile is being answered by the watch.
    void Disarm()
    {
        // Fire keeps this lock and never returns, so once it has begun Disarm does not come back:
        // the serving thread can neither answer the same request again nor destroy the progress
        // that Fire reads.
        std::unique_lock lock(Mutex);
        Armed = false;
        Wake.wait(lock, [this] { return !Firing; });
    }

    void AnnotationsPassed()
    {
        const std::lock_guard lock(Mutex);
        Full = true;
        Wake.notify_all();
    }

private:
    void Loop()
    {
        std::unique_lock lock(Mutex);
        for (;;) {
            // No condition is given: time and memory have to be looked at even when nothing
            // signals, and a chance wake only means an extra look.
            Wake.wait_for(lock, WatchStep);
            if (!Armed)
                continue;
            Stop stop = Stop::None;
            if (Full)
                stop = Stop::AnnotationBound;
            else if (Clock::now() >= Deadline)
                stop = Stop::TimeBound;
            else if (ResidentBytes() > MemoryLimit)
                stop = Stop::MemoryBound;
            if (stop != Stop::None)
                Fire(stop);
        }
    }

    [[noreturn]] void Fire(Stop stop)
    {
        Firing = true;
        ResultMessage message;
        message.request = Request;
        message.retiring = true;
        {
            const std::lock_guard lock(Progress->mutex);
            message.result = Progress->partial;
            // A partial result that already has a stop keeps its own stack; otherwise the stack
            // now running is named.
            if (message.result.stop == Stop::None)
                message.result.stopStack = Progress->runningStack;
        }
        message.result.stop = stop;
        WriteAll(Output, EncodeMessage(message));
        // The decoders' threads cannot be stopped: nothing of this process is ended in order.
        ::_exit(0);
    }

    int Output;
    std::mutex Mutex;
    std::condition_variable Wake;
    bool Armed = false;
    bool Firing = false;
    bool Full = false;
    quint64 Request = 0;
    RunProgress* Progress = nullptr;
    Clock::time_point Deadline;
    std::int64_t MemoryLimit = 0;
    std::thread Thread;
};

} // namespace

bool WriteMessage(int fd, const Message& message)
{
    return WriteAll(fd, EncodeMessage(message));
}

// Returns 0 when the input has closed with nothing pending or after a retiring answer, and 1 when
// an answer cannot be written.
int ServeDecoders(int input, int output, const ServiceLimits& limits)
{
    auto* inbox = new Inbox; // outlives this call: its reader may still wait on the input at exit
    std::thread([inbox, input] { inbox->Read(input); }).detach();
    auto* watch = new Watch(output);
    std::int64_t baseline = 0;
    for (int runs = 0;;) {
        DecodeRequest request;
        {
            std::unique_lock lock(inbox->mutex);
            inbox->wake.wait(lock, [inbox] { return inbox->pending || inbox->closed; });
            if (!inbox->pending)
                return 0;
            request = std::move(*inbox->pending);
            inbox->pending.reset();
            // Cleared under the lock that Read sets it under, together with taking the request, so
            // the cancel of a later request is not lost.
            inbox->cancel = false;
        }
        // Measured again until a run has been answered, since cancelled runs do not count in runs.
        if (runs == 0)
            baseline = ResidentBytes();
        RunProgress progress;
        progress.annotationBound = request.bounds.annotations;
        progress.boundPassed = [watch] { watch->AnnotationsPassed(); };
        watch->Arm(request, progress);
        DecodeResult result =
            RunDecoders(request.config, request.samples, request.rateIndex, &inbox->cancel, &progress);
        watch->Disarm();
        if (result.cancelled)
            continue;
        ResultMessage message{request.number, std::move(result), false};
        // With a limit of 3 runs the third answer says retiring; memory grown by more than
        // growthBytes can say so sooner.
        message.retiring = ++runs >= limits.runs || ResidentBytes() - baseline > limits.growthBytes;
        if (!WriteAll(output, EncodeMessage(message)))
            return 1;
        if (message.retiring)
            return 0;
    }
}

} // namespace decode
