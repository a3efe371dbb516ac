// SPDX-License-Identifier: GPL-3.0-or-later
// A pseudo-terminal pair: the master side plays the device, the slave path is the serial port.
#pragma once

#include <QString>

namespace sim {

class PseudoTerminal {
public:
    // Opens a master in raw mode; IsOpen() tells whether that worked.
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool IsOpen() const { return master_ >= 0; }
    int MasterFd() const { return master_; }
    QString SlavePath() const { return slavePath_; }

    // Bytes written by the master that the program on the slave side has not read yet.
    int UnreadBySlave() const;

    // Closes the master side: to the program, the device vanishes.
    void CloseMaster();

private:
    int master_ = -1;
    int slaveKeeper_ = -1; // keeps the line up while no program has the slave open
    QString slavePath_;
};

} // namespace sim
