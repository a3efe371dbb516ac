// SPDX-License-Identifier: GPL-3.0-or-later
// Waits for the device a port text maps to to become usable, by watching the folders where the
// device and its port link would appear, so a replugged or restarted device is taken up again.
#pragma once

#include "link/FolderWatch.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace devlink {

class PortWatch : public QObject {
    Q_OBJECT

public:
    explicit PortWatch(QObject* parent = nullptr);

    // From the next change in those folders on, looks whether portText's device is usable and
    // emits PortUsable once when it is. The port text is mapped anew each time.
    void Watch(const QString& portText);
    void Stop();
    bool Watching() const { return watching_; }

signals:
    void PortUsable();

private:
    void Look();

    FolderWatch folders_;
    QString portText_;
    bool watching_ = false;
};

// Where the device of portText would come and go: the port link folder, the folder of the link's
// target and of the device the text names or its table gives, and the lock folder.
QStringList FoldersOfPort(const QString& portText);

// The folders the port prompt's list is made from.
QStringList FoldersOfPortList();

// Whether the device portText maps to now is a serial line that this user may open and no other
// program holds; judged without opening it.
bool PortLooksUsable(const QString& portText);

} // namespace devlink
