// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/Device.h"

#include "sim/LineTiming.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>

namespace sim {
namespace {

using Clock = std::chrono::steady_clock;

// Well inside the program's 81 ms read time-out, so it sees the line go rather than the answer stop.
constexpr auto VanishSettle = std::chrono::milliseconds(30);

// Answers two-byte requests on a pseudo-terminal from a thread of its own. Run gathers bytes into
// pairs and hands each to TakeRequest, which builds the answer, waits out any hold and delay, and
// passes the bytes to Send. The other threads share options, observer, counters and hold with it
// under mutex_, and changed_ tells waiters of progress. To end the thread, Stop sets stopping_ and
// writes to wakeFd_, which the thread's polls watch; the master is closed from outside only after
// the join.
timespec ToTimespec(std::chrono::nanoseconds wait)
{
    // 1,500,000,000 ns becomes 1 s and 500,000,000 ns; the nanosecond field has to stay below a
    // full second or ppoll rejects it.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait);
    return timespec{static_cast<time_t>(seconds.count()), static_cast<long>((wait - seconds).count())};
}

} // namespace

Device::Device(const DeviceOptions& options) : options_(options)
{
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // No thread is started in this case, so Stop later finds nothing to join.
    if (!pty_.IsOpen() || wakeFd_ < 0) {
        gone_ = true;
        return;
    }
    // Non-blocking, so a line nobody reads cannot hold the thread in a write for ever.
    fcntl(pty_.MasterFd(), F_SETFL, fcntl(pty_.MasterFd(), F_GETFL) | O_NONBLOCK);
    thread_ = std::thread(&Device::Run, this);
}

Device::~Device()
{
    // The thread must be joined before the descriptors close, or it could poll or write to a
    // number the system has given to another file.
    Stop();
    pty_.CloseMaster();
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
}

bool Device::IsOpen() const
{
    return !gone_;
}

void Device::SetOptions(const DeviceOptions& options)
{
    const std::lock_guard lock(mutex_);
    options_ = options;
}

DeviceOptions Device::Options() const
{
    const std::lock_guard lock(mutex_);
    return options_;
}

void Device::OnRequest(std::function<void(const RequestSeen&)> observer)
{
    // A request already under way keeps the copy it took, so the old observer may still be called
    // once after this returns.
    const std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

QByteArray Device::Received() const
{
    const std::lock_guard lock(mutex_);
    return received_;
}

int Device::AnswersSent() const
{
    const std::lock_guard lock(mutex_);
    return answersSent_;
}

bool Device::WaitForAnswers(int count, int timeoutMs) const
{
    std::unique_lock lock(mutex_);
    // The count is a total since construction: after three answers, waiting for the next one means
    // asking for 4. A total already reached returns at once; a time-out gives false.
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return answersSent_ >= count; });
}

bool Device::WaitForReceived(int byteCount, int timeoutMs) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return received_.size() >= byteCount; });
}

bool Device::WaitUntilGone(int timeoutMs) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return gone_.load(); });
}

void Device::Vanish()
{
    // Joins the device's thread, so this must not be called from the observer: a thread cannot
    // join itself.
    Stop();
    pty_.CloseMaster();
    const std::lock_guard lock(mutex_);
    gone_ = true;
    changed_.notify_all();
}

void Device::Hold(int atMostMs)
{
    const std::lock_guard lock(mutex_);
    // A hold is not used up by one answer: until Release, each one waits up to this long anew.
    hold_ = std::chrono::milliseconds(atMostMs);
}

void Device::Release()
{
    const std::lock_guard lock(mutex_);
    hold_.reset();
    changed_.notify_all();
}

void Device::Stop()
{
    {
        // Set under the lock so that a thread about to wait in a hold cannot test stopping_, miss
        // the notification and sleep on.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        changed_.notify_all(); // out of a hold
    }
    if (wakeFd_ >= 0) {
        // The count is never read back, so wakeFd_ stays readable and every later poll on it
        // returns at once.
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
    }
    if (thread_.joinable())
        thread_.join();
}

// Requests are read two bytes at a time, whatever their timing; bytes that come while an answer
// goes out wait for it to end. Only a byte left alone for StrayGapMs is dropped.
void Device::Run()
{
    const int master = pty_.MasterFd();
    QByteArray pending;
    Clock::time_point lastArrival = Clock::now();

    while (!stopping_) {
        // Five pending bytes make two requests and leave one byte over.
        while (pending.size() >= 2) {
            const Request request{static_cast<std::uint8_t>(pending[0]), static_cast<std::uint8_t>(pending[1])};
            pending.remove(0, 2);
            if (!TakeRequest(request))
                return;
            // The gap for a left-over byte starts again here; a long answer would otherwise use it
            // up before the byte's partner could be read.
            lastArrival = Clock::now();
        }

        // With no half request pending there is nothing to time out, so poll waits for bytes or a
        // stop.
        int timeoutMs = -1;
        if (!pending.isEmpty()) {
            const auto gap = std::chrono::milliseconds(Options().StrayGapMs);
            // Rounded up so the byte keeps its whole gap: 0.4 ms left polls for 1 ms, where
            // rounding down would drop it early.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(lastArrival + gap - Clock::now());
            if (left.count() <= 0) {
                pending.clear();
                continue;
            }
            timeoutMs = int(left.count());
        }

        pollfd ready[2] = {{master, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        if (poll(ready, 2, timeoutMs) < 0 && errno != EINTR)
            return;
        if (stopping_)
            return;
        if (ready[0].revents & POLLIN) {
            char buffer[4096];
            const ssize_t got = ::read(master, buffer, sizeof buffer);
            if (got > 0) {
                pending.append(buffer, got);
                lastArrival = Clock::now();
                // Only received_ is shared with other threads; pending and lastArrival belong to
                // this one.
                const std::lock_guard lock(mutex_);
                received_.append(buffer, got);
                changed_.notify_all();
                continue;
            }
        }
        // A master whose line is down reports so without end; do not spin on it.
        if (ready[0].revents & (POLLHUP | POLLERR) && !SleepUntil(Clock::now() + std::chrono::milliseconds(20)))
            return;
    }
}

bool Device::TakeRequest(const Request& request)
{
    DeviceOptions options;
    std::function<void(const RequestSeen&)> observer;
    int number = 0;
    {
        // Copies give the whole request one consistent set of options and let the observer run
        // unlocked, so it can call SetOptions or Received without a deadlock. The number counts
        // answers sent, so silent requests do not move a varied signal on.
        const std::lock_guard lock(mutex_);
        options = options_;
        observer = observer_;
        number = answersSent_;
    }
    const Answer answer = AnswerFor(request, options, number);
    if (observer)
        observer(RequestSeen{request, answer.TriggerWord});
    if (options.Silent)
        return true;
    {
        std::unique_lock lock(mutex_);
        if (hold_)
            changed_.wait_for(lock, *hold_, [this] { return !hold_ || stopping_; });
    }
    // Also catches a stop that ended the hold: SleepUntil tests stopping_ first, even with a delay
    // of 0.
    if (!SleepUntil(Clock::now() + std::chrono::milliseconds(options.DelayMs)))
        return false;

    // The order matters: StopAfter 10 with ExtraBytes 3 makes 13 bytes, and VanishAfter 12 then
    // cuts into the extra ones. A limit beyond the end changes nothing.
    QByteArray bytes = answer.Bytes();
    if (options.StopAfter)
        bytes.truncate(std::max(0, *options.StopAfter));
    bytes.append(QByteArray(options.ExtraBytes, ExtraByte));
    if (options.VanishAfter)
        bytes.truncate(std::max(0, *options.VanishAfter));

    const bool sent = Send(bytes, options);
    // Closing the master drops what the program has not read yet, so wait until it has taken
    // every byte; the flip buffer may hold a chunk back for a moment, hence a short settle.
    if (sent && options.VanishAfter) {
        // Each sight of unread bytes restarts the 30 ms settle; the limit ends the wait if the
        // other side never reads.
        const Clock::time_point limit = Clock::now() + std::chrono::seconds(2);
        Clock::time_point emptySince = Clock::now();
        while (Clock::now() < limit && Clock::now() - emptySince < VanishSettle) {
            if (pty_.UnreadBySlave() > 0)
                emptySince = Clock::now();
            SleepUntil(Clock::now() + std::chrono::milliseconds(1));
        }
    }
    // The count and gone_ change under one lock, so whoever wakes for the last answer also sees
    // that the device has gone.
    const std::lock_guard lock(mutex_);
    if (sent)
        ++answersSent_;
    if (sent && options.VanishAfter) {
        pty_.CloseMaster();
        gone_ = true;
    }
    changed_.notify_all();
    return sent && !gone_;
}

Answer Device::AnswerFor(const Request& request, const DeviceOptions& options, int number) const
{
    const int shift = options.Vary ? number : 0; // answer 0 is the plain capture
    Answer answer = options.Samples ? VariedAnswer(*options.Samples, request.Mask, shift)
                                    : VariedAnswer(SourceFor(options.Source, request.RateIndex), request.Mask, shift);

    // Only the word is replaced; the samples stay where the trigger rule placed them.
    if (options.TriggerWord)
        answer.TriggerWord = *options.TriggerWord;
    return answer;
}

// Paced, each byte leaves when the one before it would have finished on the wire, so the whole
// answer takes its wire time however late the thread wakes for a single byte.
bool Device::Send(const QByteArray& bytes, const DeviceOptions& options)
{
    if (options.Pace == Pacing::Fast)
        return WriteNow(bytes.constData(), bytes.size());

    const std::chrono::nanoseconds byteTime =
        options.Pace == Pacing::Line ? ByteTimeOfLine(pty_.MasterFd()) : ByteTimeAt(options.BaudRate);
    // Deadlines count from this one start, so late wake-ups do not add up. With 0.5 ms a byte and
    // 4 sent, the next is due at 2.5 ms; waking at 4.1 ms makes 8 due, and 4 go at once.
    const Clock::time_point start = Clock::now();
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        if (!SleepUntil(start + (sent + 1) * byteTime))
            return false;
        const auto due = std::min<qsizetype>(bytes.size(), (Clock::now() - start) / byteTime);
        const qsizetype count = std::max<qsizetype>(1, due - sent);
        if (!WriteNow(bytes.constData() + sent, count))
            return false;
        sent += count;
    }
    return true;
}

bool Device::WriteNow(const char* data, qsizetype size)
{
    const int master = pty_.MasterFd();
    while (size > 0) {
        const ssize_t written = ::write(master, data, size_t(size));
        if (written > 0) {
            data += written;
            size -= written;
            continue;
        }
        // A full line or a signal is worth another try; any other error ends the answer and,
        // through TakeRequest, the thread.
        if (written < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        // Waits for room on the line or a stop, but at most 100 ms before trying the write again.
        pollfd ready[2] = {{master, POLLOUT, 0}, {wakeFd_, POLLIN, 0}};
        poll(ready, 2, 100);
        if (stopping_)
            return false;
    }
    return true;
}

bool Device::SleepUntil(Clock::time_point deadline)
{
    // A signal can end the wait early, so the time left is worked out afresh each round. After a
    // stop the result is false even if the deadline has passed.
    while (!stopping_) {
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero())
            return true;
        pollfd wake{wakeFd_, POLLIN, 0};
        // ppoll takes nanoseconds; poll's whole milliseconds would be too coarse for pacing single
        // bytes.
        const timespec wait = ToTimespec(std::chrono::duration_cast<std::chrono::nanoseconds>(left));
        ppoll(&wake, 1, &wait, nullptr);
    }
    return false;
}

} // namespace sim
