// SPDX-License-Identifier: GPL-3.0-or-later
// An Xvfb server of the benchmark's own on a free display, and child processes run on it.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace benchprobe {

class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    bool IsUp() const { return !display_.isEmpty(); }
    QString Name() const { return display_; }
    // Given two CPUs or more, the server takes the last of them and this process, with the children
    // it starts from now on, the others. Where the server and a window meet on one CPU, a picture
    // passes between them through that CPU's cache: a window that sends whole pictures then costs
    // half as much as on two, and which of the two the scheduler picks changes from step to step.
    void KeepServerApart();
    // The server's CPU time, all threads, in nanoseconds.
    long long ServerCpuNs() const;

private:
    QProcess server_;
    QString display_;
};

struct ChildOutput {
    long long startedNs = 0;  // monotonic, just before the child was started
    QList<QByteArray> fields; // its first line of output, split at spaces
};

// This process's environment with the display and the xcb platform.
QProcessEnvironment ChildEnvironment(const VirtualDisplay& display);

// Runs a program next to this one under the display with the xcb platform; empty fields on failure.
ChildOutput RunChild(const VirtualDisplay& display, const QString& program, const QStringList& arguments = {},
                     int timeoutMs = 120000);

double Median(QList<double> values);

} // namespace benchprobe
