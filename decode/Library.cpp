// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/Library.h"

#include "decode/DecodeTexts.h"
#include "decode/DecoderCatalog.h"
#include "decode/LibraryCatalog.h"

#include <libsigrokdecode/libsigrokdecode.h>

#include <atomic>
#include <cstdarg>
#include <mutex>

namespace decode {
namespace {

// Guards the decoder library's process-wide state. Started tells whether srd_exit is still owed,
// and LogLines points at the lines of the living LogCapture, or is null; CollectLog sends library
// errors through it. SessionMutex is held for a capture's whole life, LogMutex only while the
// lines are touched, and a capture takes them in that order.
std::atomic<bool> Started{false};
std::mutex SessionMutex; // held by a LogCapture, that is around every session
std::mutex LogMutex;     // the callback runs on the decoders' own threads
std::vector<QString>* LogLines = nullptr;

int CollectLog(void*, int level, const char* format, va_list args)
{
    // Levels rise with verbosity, so warnings and chattier lines are dropped before any text is
    // formatted.
    if (level > SRD_LOG_ERR)
        return SRD_OK;
    gchar* text = g_strdup_vprintf(format, args);
    {
        const std::lock_guard lock(LogMutex);
        if (LogLines)
            LogLines->push_back(QString::fromUtf8(text));
    }
    g_free(text);
    return SRD_OK;
}

QString Failure(const char* call, int status)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(call), QString::fromUtf8(srd_strerror(status)));
}

} // namespace

std::optional<QString> StartLibrary()
{
    if (Started)
        return std::nullopt;
    if (const int status = srd_init(nullptr); status != SRD_OK)
        return Failure("srd_init", status);
    // Set right after srd_init, so that EndLibrary still calls srd_exit when a later step fails.
    Started = true;
    if (const int status = srd_log_callback_set(CollectLog, nullptr); status != SRD_OK)
        return Failure("srd_log_callback_set", status);
    // A decoder that fails to load is left out and logged; the others are still there.
    if (const int status = srd_decoder_load_all(); status != SRD_OK)
        return Failure("srd_decoder_load_all", status);
    std::vector<DecoderInfo> catalog = CatalogFromLibrary();
    if (catalog.empty())
        return Say(Said::NoneInstalled);
    SetInstalledDecoders(std::move(catalog));
    return std::nullopt;
}

std::optional<QString> EndLibrary()
{
    if (!Started.exchange(false))
        return std::nullopt;
    if (const int status = srd_exit(); status != SRD_OK)
        return Failure("srd_exit", status);
    return std::nullopt;
}

bool LibraryStarted()
{
    return Started;
}

LogCapture::LogCapture()
{
    SessionMutex.lock();
    const std::lock_guard lock(LogMutex);
    LogLines = &Collected;
}

LogCapture::~LogCapture()
{
    {
        // The pointer must be cleared before Collected is destroyed, or a late log line would be
        // pushed into a dead vector. The session lock goes last, so this cannot clear the next
        // capture's pointer.
        const std::lock_guard lock(LogMutex);
        LogLines = nullptr;
    }
    SessionMutex.unlock();
}

std::vector<QString> LogCapture::Lines() const
{
    const std::lock_guard lock(LogMutex);
    return Collected;
}

} // namespace decode
