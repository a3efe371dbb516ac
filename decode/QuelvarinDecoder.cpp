// SPDX-License-Identifier: GPL-3.0-or-later
// quelvarin-decoder: the decoder process the window and quelvarin-cli start. It speaks the messages
// of DecoderProtocol.h on its standard input and output and is not meant to be run by hand.
#include "decode/DecoderCatalog.h"
#include "decode/DecoderService.h"
#include "decode/Library.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace {

// QUELVARIN_DECODER_RUNS lowers the runs per process, so tests see a replacement early.
decode::ServiceLimits Limits()
{
    decode::ServiceLimits limits;
    if (const char* runs = std::getenv("QUELVARIN_DECODER_RUNS"); runs && std::atoi(runs) > 0)
        limits.runs = std::atoi(runs);
    return limits;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 || ::isatty(STDIN_FILENO)) {
        std::fprintf(stderr, "%s: started by quelvarin and quelvarin-cli, it takes no arguments\n", argv[0]);
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN); // a program that went away is seen as a failed write
    const auto failure = decode::StartLibrary();
    if (!decode::WriteMessage(STDOUT_FILENO, decode::ReadyMessage{failure, decode::InstalledDecoders()}))
        return 1;
    const int status = failure ? 1 : decode::ServeDecoders(STDIN_FILENO, STDOUT_FILENO, Limits());
    // Every answer is written: only now may the library end, which aborts with some decoders.
    if (const auto ended = decode::EndLibrary())
        std::fprintf(stderr, "quelvarin-decoder: %s\n", qPrintable(*ended));
    return status;
}
