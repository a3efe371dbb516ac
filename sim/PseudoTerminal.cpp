// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/PseudoTerminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

PseudoTerminal::PseudoTerminal()
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0)
        return;
    if (grantpt(master_) != 0 || unlockpt(master_) != 0) {
        CloseMaster();
        return;
    }
    char name[128] = {};
    if (ptsname_r(master_, name, sizeof name) != 0) {
        CloseMaster();
        return;
    }
    slavePath_ = QString::fromLocal8Bit(name);
    // Without an open slave the master reads EIO once a client closes its side; and the line
    // must be raw on both sides so every byte value passes unchanged.
    slaveKeeper_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios settings{};
    if (tcgetattr(master_, &settings) == 0) {
        cfmakeraw(&settings);
        tcsetattr(master_, TCSANOW, &settings);
    }
}

PseudoTerminal::~PseudoTerminal()
{
    CloseMaster();
}

int PseudoTerminal::UnreadBySlave() const
{
    int count = 0;
    if (slaveKeeper_ < 0 || ioctl(slaveKeeper_, TIOCINQ, &count) != 0)
        return 0;
    return count;
}

void PseudoTerminal::CloseMaster()
{
    if (slaveKeeper_ >= 0)
        ::close(slaveKeeper_);
    slaveKeeper_ = -1;
    if (master_ >= 0)
        ::close(master_);
    master_ = -1;
}

} // namespace sim
