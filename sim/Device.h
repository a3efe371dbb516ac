// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated acquisition device on a pseudo-terminal of its own, run on its own thread so a
// program on the other side (QSerialPort on the window's thread) is never held up by it.
#pragma once

#include "sim/Answer.h"
#include "sim/DeviceOptions.h"
#include "sim/PseudoTerminal.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace sim {

struct Request {
    std::uint8_t RateIndex = 0;
    std::uint8_t Mask = 0;
};

// What the observer hears about each request.
struct RequestSeen {
    Request Asked;
    std::uint16_t TriggerWord = 0; // the word the answer starts with
};

class Device {
public:
    explicit Device(const DeviceOptions& options = {});
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // False when no pseudo-terminal could be had, or once the device has vanished.
    bool IsOpen() const;
    QString SlavePath() const { return pty_.SlavePath(); }

    // Takes effect from the next request on.
    void SetOptions(const DeviceOptions& options);
    DeviceOptions Options() const;

    // Called on the device's thread for every request, before it is answered.
    void OnRequest(std::function<void(const RequestSeen&)> observer);

    // Every byte received so far, requests and stray bytes alike.
    QByteArray Received() const;
    // Answers sent to their end (a cut-short one included; a silent request is not answered).
    int AnswersSent() const;
    bool WaitForAnswers(int count, int timeoutMs) const;
    bool WaitForReceived(int byteCount, int timeoutMs) const;
    bool WaitUntilGone(int timeoutMs) const;

    // Closes the master side now: to the program on the line, the device is unplugged.
    void Vanish();

    // From the next request on, each answer waits until Release, or atMostMs after its request:
    // a delay the test ends once it has done what it does while the answer is due, so it need
    // not bet on how long a fixed one lasts on a loaded machine.
    void Hold(int atMostMs);
    void Release();

private:
    void Run();
    bool TakeRequest(const Request& request);
    Answer AnswerFor(const Request& request, const DeviceOptions& options, int number) const;
    bool Send(const QByteArray& bytes, const DeviceOptions& options);
    bool WriteNow(const char* data, qsizetype size);
    // Sleeps until the deadline; false when told to stop meanwhile.
    bool SleepUntil(std::chrono::steady_clock::time_point deadline);
    void Stop();

    PseudoTerminal pty_;
    int wakeFd_ = -1; // written to stop the thread out of any wait
    std::atomic<bool> stopping_ = false;
    std::atomic<bool> gone_ = false;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    DeviceOptions options_;
    std::function<void(const RequestSeen&)> observer_;
    QByteArray received_;
    int answersSent_ = 0;
    std::optional<std::chrono::milliseconds> hold_;

    std::thread thread_;
};

} // namespace sim
