// SPDX-License-Identifier: GPL-3.0-or-later
// Publishes a device path as a COM name in the port link folder for as long as it lives, with a
// process-id file beside the link that it holds locked, so a link counts as live only while its
// publisher runs and a later run can tell leftovers from others' links.
#pragma once

#include <QString>

namespace sim {

class PortLink {
public:
    enum class Outcome {
        Published,
        Occupied, // another link of that name exists and is left alone
        Failed,   // a bad name, or the folder or link could not be made
    };

    // portName is COM1..COM99, any case.
    PortLink(const QString& portName, const QString& devicePath);
    // Removes the link and its id file, as long as they are still ours.
    ~PortLink();
    PortLink(const PortLink&) = delete;
    PortLink& operator=(const PortLink&) = delete;

    Outcome Result() const { return outcome_; }
    QString LinkPath() const { return linkPath_; }
    QString PidFilePath() const { return linkPath_ + QStringLiteral(".pid"); }
    // Why publishing failed or what it found, for a message.
    QString Message() const { return message_; }
    bool ReplacedLeftover() const { return replacedLeftover_; }

private:
    Outcome outcome_ = Outcome::Failed;
    QString linkPath_;
    QString devicePath_;
    QString message_;
    bool replacedLeftover_ = false;
    int pidFile_ = -1; // holds the exclusive lock
};

} // namespace sim
