// SPDX-License-Identifier: GPL-3.0-or-later
// Tells when entries come or go in a few folders, once a burst of changes is over. The system
// reports the changes (inotify); where it cannot, Qt looks again every second or so.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>
#include <QTimer>

namespace devlink {

class FolderWatch : public QObject {
    Q_OBJECT

public:
    explicit FolderWatch(QObject* parent = nullptr);

    // Watches each folder, or while it does not exist, the nearest one above it that does, so
    // that its coming is seen too. Replaces what was watched before.
    void Watch(const QStringList& folders);
    void Stop();

    // The folders watched now, each once.
    QStringList Watched() const { return watcher_.directories(); }

signals:
    void Changed();

private:
    void Arm();

    QFileSystemWatcher watcher_;
    QTimer settle_;
    QStringList folders_;
};

// The folder itself if it exists, else the nearest folder above it that does.
QString NearestExistingFolder(const QString& folder);

} // namespace devlink
