// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/FolderWatch.h"

#include <QDir>
#include <QFileInfo>

namespace devlink {
namespace {

// A device node and the names udev gives it come a moment apart.
constexpr int SettleMs = 100;

} // namespace

FolderWatch::FolderWatch(QObject* parent) : QObject(parent)
{
    settle_.setSingleShot(true);
    settle_.setInterval(SettleMs);
    connect(&settle_, &QTimer::timeout, this, &FolderWatch::Changed);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
        Arm(); // a folder watched from above may have come, or one watched may have gone
        settle_.start();
    });
}

void FolderWatch::Watch(const QStringList& folders)
{
    folders_ = folders;
    Arm();
}

void FolderWatch::Stop()
{
    folders_.clear();
    settle_.stop();
    Arm();
}

void FolderWatch::Arm()
{
    QStringList wanted;
    for (const QString& folder : folders_) {
        const QString existing = NearestExistingFolder(folder);
        if (!existing.isEmpty() && !wanted.contains(existing))
            wanted.append(existing);
    }
    const QStringList watched = watcher_.directories();
    for (const QString& folder : watched)
        if (!wanted.contains(folder))
            watcher_.removePath(folder);
    for (const QString& folder : wanted)
        if (!watched.contains(folder))
            watcher_.addPath(folder);
}

QString NearestExistingFolder(const QString& folder)
{
    QString path = QDir::cleanPath(folder);
    while (!path.isEmpty() && !QFileInfo(path).isDir()) {
        const QString above = QFileInfo(path).path();
        if (above == path)
            return {};
        path = above;
    }
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

} // namespace devlink
