// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/Library.h"

#include <libsigrokdecode/libsigrokdecode.h>

#include <atomic>
#include <cstdlib>

namespace decode {
namespace {

std::atomic<bool> Started{false};

} // namespace

void EnsureLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // The embedded interpreter may be started once per process only, so it is stopped at exit.
        if (srd_init(nullptr) == SRD_OK)
            std::atexit([] { srd_exit(); });
        Started = true;
    });
}

void EnsureDecodersLoaded()
{
    EnsureLibrary();
    static std::once_flag once;
    std::call_once(once, [] { srd_decoder_load_all(); });
}

bool LibraryStarted()
{
    return Started;
}

std::mutex& SessionMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace decode
