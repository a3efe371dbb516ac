// SPDX-License-Identifier: GPL-3.0-or-later
// Runs this test program again as a child process for the permission cases. Root ignores
// permission bits, so when the tests run as root (CI does) the child drops to "nobody".
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testsupport {

// argv[1] of the child, followed by the arguments given to RunSelfAsChild.
inline constexpr char ChildFlag[] = "--child";

struct ChildRun {
    int exitCode = -1;
    QByteArray output; // the child's standard output
};

bool RunningAsRoot();

// Gives "nobody" what it needs to reach path: every folder above it can be passed through.
void MakeReachable(const QString& path);

ChildRun RunSelfAsChild(const QStringList& arguments);

// Makes the symbolic link as another user would ("nobody" when the tests run as root); the folder
// must let that user in and write. False when the link could not be made.
bool PlantLinkAsOther(const QString& target, const QString& link);

} // namespace testsupport
