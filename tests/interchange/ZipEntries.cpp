// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/interchange/ZipEntries.h"

#include <zip.h>

namespace testsupport {

// Opens the archive straight from the caller's bytes and copies out each entry by index. The bytes
// are not copied on opening, so they must stay alive until zip_close.
QList<ZipEntry> ZipEntries(const QByteArray& archiveBytes)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source =
        zip_source_buffer_create(archiveBytes.constData(), static_cast<zip_uint64_t>(archiveBytes.size()), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive) {
        // The archive takes over the source only when opening succeeds; after a failure it still
        // has to be released here.
        zip_source_free(source);
        return {};
    }
    QList<ZipEntry> entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
        QByteArray content(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        const zip_int64_t read = file ? zip_fread(file, content.data(), stat.size) : -1;
        if (file)
            zip_fclose(file);
        // A failed open gives -1 and a short read gives too few bytes; both end as "<unread>".
        entries.append({QByteArray(stat.name), read == static_cast<zip_int64_t>(stat.size) ? content : "<unread>"});
    }
    zip_close(archive);
    return entries;
}

} // namespace testsupport
