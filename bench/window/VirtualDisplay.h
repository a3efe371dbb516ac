// SPDX-License-Identifier: GPL-3.0-or-later
// An Xvfb server of the benchmark's own on a free display, and child processes run on it.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace benchprobe {

class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    bool IsUp() const { return !display_.isEmpty(); }
    QString Name() const { return display_; }

private:
    QProcess server_;
    QString display_;
};

struct ChildOutput {
    long long startedNs = 0;  // monotonic, just before the child was started
    QList<QByteArray> fields; // its first line of output, split at spaces
};

// Runs a program next to this one under the display with the xcb platform; empty fields on failure.
ChildOutput RunChild(const VirtualDisplay& display, const QString& program, const QStringList& arguments = {},
                     int timeoutMs = 120000);

double Median(QList<double> values);

} // namespace benchprobe
