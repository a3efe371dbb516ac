// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/CaptureHistory.h"

#include "capture/FileStore.h"
#include "capture/SamplingFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace capture {
namespace {

// Keeps captures in a folder as numbered pairs of files, the samples in one and a short text note
// in the other. A capture counts only if both can be read, which is why storing writes the note
// first and removing starts with the samples. Storing works from a remembered list of names,
// filled at the first use and again after clearing or a name clash, while the reading methods list
// or open the files anew. Numbers grow with each stored capture, so the order of names is the
// order of age.
constexpr int NameDigits = 10;
// The text beside a sampling file is a few short lines; anything longer is not ours.
constexpr qsizetype MaxNoteBytes = 4096;

QString DataPath(const QString& folder, const QString& name)
{
    return folder + u'/' + name + QStringLiteral(".dat");
}

QString NotePath(const QString& folder, const QString& name)
{
    return folder + u'/' + name + QStringLiteral(".txt");
}

// The file keeps only 16 bits of the trigger and 8 of the rate: the note keeps them whole.
QByteArray Note(const Recording& taken, const QDateTime& time, const QString& source, std::uint8_t mask)
{
    QString text;
    text += QStringLiteral("Zeit=%1\n").arg(time.toUTC().toString(Qt::ISODateWithMs));
    text += QStringLiteral("Quelle=%1\n").arg(source);
    text += QStringLiteral("Triggermaske=%1\n").arg(mask, 8, 2, QLatin1Char('0'));
    text += QStringLiteral("Trigger=%1\n").arg(taken.TriggerPos);
    text += QStringLiteral("Rate=%1\n").arg(taken.RateIndex);
    text += QStringLiteral("Fehlend=%1\n").arg(taken.MissingBytes);
    return text.toUtf8();
}

// Fills kept line by line, even when it returns false in the end, so callers drop the result on
// failure.
bool ReadNote(const QByteArray& bytes, KeptNote& kept)
{
    int found = 0;
    bool ok = true;
    for (const QString& line : QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts)) {
        // Only the first equals sign splits the line, so a source "a=b" comes back whole.
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            return false;
        const QString key = line.left(equals);
        const QString value = line.mid(equals + 1);
        bool read = true;
        if (key == QStringLiteral("Zeit")) {
            kept.Time = QDateTime::fromString(value, Qt::ISODateWithMs);
            read = kept.Time.isValid();
        } else if (key == QStringLiteral("Quelle")) {
            kept.Source = value;
        } else if (key == QStringLiteral("Triggermaske")) {
            const uint mask = value.toUInt(&read, 2);
            // Note() pads the mask to eight binary digits, so 5 is stored as "00000101"; the
            // length check also keeps the value within a byte.
            read = read && value.size() == 8;
            kept.Mask = static_cast<std::uint8_t>(mask);
        } else if (key == QStringLiteral("Trigger")) {
            kept.TriggerPos = value.toInt(&read);
        } else if (key == QStringLiteral("Rate")) {
            kept.RateIndex = value.toInt(&read);
        } else if (key == QStringLiteral("Fehlend")) {
            kept.MissingBytes = value.toInt(&read);
        } else {
            // An unknown key is skipped without being counted, so a note with extra lines still
            // reads.
            continue;
        }
        // One bad value spoils the whole note, though the remaining lines are still read.
        ok = ok && read;
        ++found;
    }
    return ok && found == 6;
}

} // namespace

// Takes over everything but the samples, so the result matches what Notes() gives for the same
// capture.
KeptNote NoteOf(const KeptCapture& kept)
{
    return {kept.Name,
            kept.Time,
            kept.Source,
            kept.Mask,
            kept.Taken.TriggerPos,
            kept.Taken.RateIndex,
            kept.Taken.MissingBytes};
}

QString CaptureHistory::DefaultFolder()
{
    // An unset variable and an empty one are treated alike, and both lead to the folder under the
    // home directory.
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/quelvarin/Aufnahmen");
}

CaptureHistory::CaptureHistory(QString folder, int limit) : folder_(std::move(folder)), limit_(limit) {}

// Returns names without their ending, oldest first. The zero padding makes sorting by name the
// same as sorting by number, which NextName() and RemoveOldest() rely on.
QStringList CaptureHistory::Names() const
{
    QStringList names;
    const QStringList files = QDir(folder_).entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const QString name = file.chopped(4);
        bool number = false;
        name.toULongLong(&number);
        // Files such as "notes.dat" or "42.dat" are passed over, so they are neither listed nor
        // removed by this class.
        if (number && name.size() == NameDigits)
            names.append(name);
    }
    return names;
}

std::optional<platform::IoError> CaptureHistory::Keep(const Recording& taken, const QDateTime& time,
                                                      const QString& source, std::uint8_t mask, QString* name)
{
    if (!QDir().mkpath(folder_))
        return platform::IoError{platform::IoAccessDenied};
    // The folder is listed once and the names are then carried along, so a long series does not
    // list it again for every capture.
    if (!listed_) {
        known_ = Names();
        listed_ = true;
    }
    QString stem = NextName();
    // Another program kept a capture here since: the folder is listed again.
    if (QFileInfo::exists(NotePath(folder_, stem)) || QFileInfo::exists(DataPath(folder_, stem))) {
        known_ = Names();
        stem = NextName();
    }

    // The note first: a sampling file without one is not listed, so a failure half-way leaves
    // nothing that counts.
    if (auto error = StoreFile(NotePath(folder_, stem), Note(taken, time, source, mask)))
        return error;
    const QByteArray data = ToByteArray(EncodeSamplingFile(taken.RateIndex, taken.TriggerPos, taken.Samples));
    if (auto error = StoreFile(DataPath(folder_, stem), data)) {
        // Without its samples the note would be a leftover, so it goes as well before the error is
        // passed on.
        QFile::remove(NotePath(folder_, stem));
        return error;
    }
    // The name is remembered only once both files are stored; after a failure the list is
    // unchanged. Old captures are removed after that, so a failed store costs none of them.
    known_.append(stem);
    RemoveOldest();
    if (name)
        *name = stem;
    return std::nullopt;
}

// Counts on from the newest known name, so "0000000041" is followed by "0000000042" and gaps left
// by removed captures are not filled. An empty list starts at 1.
QString CaptureHistory::NextName() const
{
    const qulonglong next = known_.isEmpty() ? 1 : known_.back().toULongLong() + 1;
    return QStringLiteral("%1").arg(next, NameDigits, 10, QLatin1Char('0'));
}

void CaptureHistory::RemoveOldest()
{
    // With a limit of 3 and captures 1 to 4, number 1 goes. A folder that held more than the limit
    // when it was listed is cut down in the same call.
    while (known_.size() > limit_) {
        const QString oldest = known_.takeFirst();
        QFile::remove(DataPath(folder_, oldest));
        QFile::remove(NotePath(folder_, oldest));
    }
}

// Gives the newest capture first. It opens only the notes and checks the size of the sampling
// files, so listing does not load samples.
QList<KeptNote> CaptureHistory::Notes() const
{
    QList<KeptNote> notes;
    const QStringList names = Names();
    for (auto name = names.crbegin(); name != names.crend(); ++name) {
        KeptNote kept;
        kept.Name = *name;
        const FileHead note = ReadFileHead(NotePath(folder_, *name), MaxNoteBytes);
        const QFileInfo data(DataPath(folder_, *name));
        if (!note.error && ReadNote(note.bytes, kept) && data.isFile() && data.size() >= SamplingFileSize)
            notes.append(kept);
    }
    return notes;
}

// Gives nothing if either file can't be read. Trigger, rate and missing bytes come from the note
// and only the samples from the sampling file, which can't hold the first two in full.
std::optional<KeptCapture> CaptureHistory::Read(const QString& name) const
{
    KeptNote kept;
    kept.Name = name;
    const FileHead note = ReadFileHead(NotePath(folder_, name), MaxNoteBytes);
    if (note.error || !ReadNote(note.bytes, kept))
        return std::nullopt;
    const SamplingFileRead file = ReadSamplingFile(DataPath(folder_, name));
    if (file.error)
        return std::nullopt;
    return KeptCapture{kept.Name, kept.Time, kept.Source, kept.Mask,
                       Recording{file.record.samples, kept.TriggerPos, kept.RateIndex, kept.MissingBytes}};
}

// Loads the samples of every listed capture. One that passes the check in Notes() but can't be
// read in full is left out.
QList<KeptCapture> CaptureHistory::List() const
{
    QList<KeptCapture> list;
    for (const KeptNote& note : Notes())
        if (const std::optional<KeptCapture> kept = Read(note.Name))
            list.append(*kept);
    return list;
}

bool CaptureHistory::Clear()
{
    bool cleared = true;
    for (const QString& name : Names()) {
        // The removal stands before the &&, so the remaining files are still tried after one has
        // failed. The result speaks for the sampling files alone.
        cleared = QFile::remove(DataPath(folder_, name)) && cleared;
        QFile::remove(NotePath(folder_, name));
    }
    // Makes the next Keep() list the folder again, so numbering follows whatever is still there.
    listed_ = false;
    return cleared;
}

} // namespace capture
