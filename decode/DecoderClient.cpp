// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/DecoderClient.h"

#include "decode/DecodeTexts.h"
#include "decode/DecoderCatalog.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs decodes in a child process and talks to it over one socket pair. Run calls Start, which
// spawns a process if there is none and waits for its ready message; then it sends the request and
// calls Receive until an answer with the same number comes, or a cancel, the deadline or the
// process's end. A process given up, by Retire or Kill, has its id put in Retired, and Reap
// collects it at a later Start or in the destructor. Socket, Pid and Ready describe the current
// process only, and Retire clears them together.
extern char** environ;

namespace decode {
namespace {

constexpr auto ReadyTime = std::chrono::seconds(30);  // the interpreter and ~130 decoders, on a loaded machine
constexpr auto AnswerGrace = std::chrono::seconds(5); // past the process's own time bound
constexpr auto EndTime = std::chrono::milliseconds(1000);
constexpr int PollStep = 20; // milliseconds between looks at cancel

DecodeResult Failed(const DecodeConfig& config, const QString& line)
{
    DecodeResult result;
    const QString decoder = config.empty() || config[0].layers.empty() ? QString() : config[0].layers[0].id;
    result.errors.push_back({0, 0, decoder, line});
    return result;
}

} // namespace

DecoderClient::DecoderClient(DecodeBounds bounds) : Limits(bounds) {}

DecoderClient::~DecoderClient()
{
    Retire();
    Reap(true);
}

QString DecoderClient::Program()
{
    const QByteArray given = qgetenv("QUELVARIN_DECODER");
    if (!given.isEmpty())
        return QString::fromLocal8Bit(given);
    return QCoreApplication::applicationDirPath() + QStringLiteral("/quelvarin-decoder");
}

std::optional<QString> DecoderClient::Spawn()
{
    const QString program = Program();
    if (!QFileInfo(program).isExecutable())
        return Say(Said::ProgramMissing, {program});
    int ends[2];
    // Close-on-exec keeps our end out of the child: a copy there would hold the connection open,
    // and closing ours would no longer end its input. The copies made by dup2 below lose the flag
    // and stay open.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return Say(Said::NoConnection);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    // What the interpreter prints when it aborts is not the user's to read.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const QByteArray path = QFile::encodeName(program);
    char* arguments[] = {const_cast<char*>(path.constData()), nullptr};
    pid_t pid = 0;
    const int status = posix_spawn(&pid, path.constData(), &actions, nullptr, arguments, environ);
    // Our copy of the child's end must go too, or recv would not report the end when the child
    // dies.
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (status != 0) {
        ::close(ends[0]);
        return Say(Said::ProgramNotStarting, {program});
    }
    Socket = ends[0];
    Pid = pid;
    Ready = false;
    // Bytes left from the former process must not be read as the new one's.
    Reader = {};
    return std::nullopt;
}

std::optional<QString> DecoderClient::Start()
{
    Reap(false);
    if (Pid && Ready)
        return std::nullopt;
    // Run may already have spawned the next process; then only its ready message is still to be
    // waited for.
    if (!Pid)
        if (auto failure = Spawn())
            return failure;
    Message message;
    switch (Receive(message, Clock::now() + ReadyTime, nullptr)) {
    case Wait::Answer:
        if (const auto* ready = std::get_if<ReadyMessage>(&message)) {
            if (ready->failure) {
                const QString failure = *ready->failure;
                Kill();
                return failure;
            }
            SetInstalledDecoders(ready->catalog);
            Ready = true;
            return std::nullopt;
        }
        Kill();
        return Say(Said::ProcessAnsweredWrongly);
    case Wait::TimedOut: Kill(); return Say(Said::ProcessNotStarting);
    default: Kill(); return Say(Said::ProcessEndedAtStart);
    }
}

DecodeResult DecoderClient::Run(const DecodeConfig& config, const capture::SampleArray& samples, int rateIndex,
                                const std::atomic<bool>* cancel)
{
    // The number is taken once per call, so both attempts send the same one and a cancelled run's
    // late answer can be told apart.
    DecodeRequest request{++Number, rateIndex, samples, config, Limits};
    // One fresh process may take over a request that a retiring one got too late to answer.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (const auto failure = Start())
            return Failed(config, Say(Said::Unavailable, {*failure}));
        if (!Send(request)) {
            Kill();
            continue;
        }
        // The process stops a run at its own bound and sends what it has; this later deadline
        // covers one that does not. With a bound of 10000 ms the wait ends after 15 s.
        const auto deadline = Clock::now() + std::chrono::milliseconds(Limits.milliseconds) + AnswerGrace;
        for (bool resend = false; !resend;) {
            Message message;
            switch (Receive(message, deadline, cancel)) {
            // The process is left running: the next request cancels its work there, and an answer
            // that still comes fails the number check below.
            case Wait::Cancelled: {
                DecodeResult result;
                result.cancelled = true;
                return result;
            }
            case Wait::TimedOut: {
                Kill();
                DecodeResult result;
                result.stop = Stop::TimeBound;
                return result;
            }
            case Wait::Ended: {
                Kill();
                DecodeResult result;
                result.stop = Stop::ProcessDied;
                return result;
            }
            case Wait::Answer: break;
            }
            auto* answer = std::get_if<ResultMessage>(&message);
            if (!answer)
                continue;
            // Retire has to come before Spawn, which overwrites Socket and Pid: the old id would
            // be lost and never reaped.
            if (answer->retiring)
                Retire();
            if (answer->request == request.number) {
                // The next process starts while the caller looks at this result.
                if (answer->retiring)
                    Spawn();
                return std::move(answer->result);
            }
            // An older request's answer: a retiring process will not answer this one.
            resend = answer->retiring;
        }
    }
    DecodeResult result;
    result.stop = Stop::ProcessDied;
    return result;
}

bool DecoderClient::Send(const Message& message)
{
    const QByteArray bytes = EncodeMessage(message);
    for (qsizetype done = 0; done < bytes.size();) {
        // MSG_NOSIGNAL turns a write to a dead process into an error here instead of a SIGPIPE
        // that could end the caller. send may take only part of the bytes, so done moves by what
        // it took.
        const ssize_t sent = ::send(Socket, bytes.constData() + done, std::size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        done += sent;
    }
    return true;
}

DecoderClient::Wait DecoderClient::Receive(Message& message, Clock::time_point deadline,
                                           const std::atomic<bool>* cancel)
{
    for (;;) {
        // Whole messages already buffered go out first, before cancel, the deadline or a closed
        // socket is looked at.
        if (auto next = Reader.Next()) {
            message = std::move(*next);
            return Wait::Answer;
        }
        if (Reader.Broken() || Socket < 0)
            return Wait::Ended;
        if (cancel && *cancel)
            return Wait::Cancelled;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return Wait::TimedOut;
        pollfd watched{Socket, POLLIN, 0};
        // Waits at most PollStep, so cancel is seen within about 20 ms; with 7 ms left it waits 7.
        const int ready = ::poll(&watched, 1, int(std::min<long long>(left, PollStep)));
        if (ready < 0 && errno != EINTR)
            return Wait::Ended;
        if (ready <= 0)
            continue;
        char buffer[65536];
        const ssize_t got = ::recv(Socket, buffer, sizeof buffer, 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0)
            return Wait::Ended;
        Reader.Append(buffer, got);
    }
}

void DecoderClient::Retire()
{
    if (Socket >= 0)
        ::close(Socket);
    if (Pid)
        Retired.push_back(Pid);
    Socket = -1;
    Pid = 0;
    Ready = false;
}

void DecoderClient::Kill()
{
    if (Pid)
        ::kill(Pid, SIGKILL);
    Retire();
}

void DecoderClient::Reap(bool wait)
{
    const auto until = Clock::now() + EndTime;
    while (!Retired.empty()) {
        // waitpid gives 0 while the process still runs; its id, or -1 when there is nothing to
        // wait for, takes it off the list.
        std::erase_if(Retired, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
        if (!wait || Retired.empty())
            return;
        // After EndTime the rest are killed, so that a process that will not end does not hold up
        // the destructor.
        if (Clock::now() >= until) {
            for (const pid_t pid : Retired) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
            Retired.clear();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(PollStep));
    }
}

} // namespace decode
