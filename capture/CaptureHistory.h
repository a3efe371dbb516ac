// SPDX-License-Identifier: GPL-3.0-or-later
// The history of captures: each one kept as a sampling file with a small text beside it saying
// when it was taken, where from, its trigger mask and missing bytes; the newest ones stay.
#pragma once

#include "capture/ShownCapture.h"
#include "platform/IoError.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace capture {

// What the text beside a sampling file says; enough to list a capture without its samples.
struct KeptNote {
    QString Name; // the files' common stem; names sort oldest first
    QDateTime Time;
    QString Source; // port text or file name
    std::uint8_t Mask = 0;
    std::int32_t TriggerPos = 0;
    int RateIndex = 0;
    int MissingBytes = 0;
};

struct KeptCapture {
    QString Name;
    QDateTime Time;
    QString Source;
    std::uint8_t Mask = 0;
    Recording Taken;
};

KeptNote NoteOf(const KeptCapture& kept);

class CaptureHistory {
public:
    static constexpr int DefaultLimit = 1000;

    // ${XDG_DATA_HOME:-~/.local/share}/quelvarin/Aufnahmen
    static QString DefaultFolder();

    explicit CaptureHistory(QString folder, int limit = DefaultLimit);

    const QString& Folder() const { return folder_; }

    int Limit() const { return limit_; }

    // Stores the capture through the safe store, then removes the oldest beyond the limit. An
    // error leaves the history as it was. The name given to the capture goes to *name.
    std::optional<platform::IoError> Keep(const Recording& taken, const QDateTime& time, const QString& source,
                                          std::uint8_t mask, QString* name = nullptr);
    // Newest first. A capture whose files are missing, short or unreadable is left out.
    QList<KeptCapture> List() const;
    // The same captures without reading their samples.
    QList<KeptNote> Notes() const;
    // One capture whole, or nothing when its files are gone or damaged.
    std::optional<KeptCapture> Read(const QString& name) const;
    // Removes every capture kept; false when a file stayed.
    bool Clear();

private:
    QStringList Names() const; // oldest first
    QString NextName() const;
    void RemoveOldest();

    QString folder_;
    int limit_;
    // The names kept, oldest first, as this object last listed or changed them: a series keeps
    // without listing the folder each time.
    QStringList known_;
    bool listed_ = false;
};

} // namespace capture
