// SPDX-License-Identifier: GPL-3.0-or-later
// A main window connected to a simulated device through a pseudo-terminal published as COM6.
#pragma once

#include "link/RS232.h"
#include "sim/Device.h"
#include "tests/support/ConfigHome.h"
#include "window/Unit1.h"

#include <QColor>
#include <QList>

#include <functional>
#include <memory>

namespace testsupport {

// Each request soon after a run waits until the line has been quiet for one read time-out. Where
// the device answers at once and no delay of the case is measured against the program's own, this
// one keeps runs in a row quick.
inline constexpr int QuickReadTimeout = 20;

class DeviceWindow {
public:
    // readTimeoutConstant: the c of SetPortTimeouts; small values keep runs with missing bytes quick.
    // beforeStart runs once the window's settings folder is set, before the window starts.
    explicit DeviceWindow(const sim::DeviceOptions& options = {},
                          int readTimeoutConstant = devlink::RS232::ReadTimeoutConstant,
                          const std::function<void()>& beforeStart = {});
    ~DeviceWindow();

    TForm1& Form() { return *form_; }
    sim::Device& Device() { return *device_; }

    // Presses Start and waits until the run is over; false if it did not end within timeoutMs.
    bool Acquire(int timeoutMs = 10000);
    // Presses Start and returns once the request has reached the device.
    bool StartAndAwaitRequest(int timeoutMs = 5000);

    // Every fill of the lamp, in the order shown.
    QList<QColor> LampColours() const { return *lamp_; }

private:
    ConfigHome config_;
    std::unique_ptr<sim::Device> device_;
    std::unique_ptr<TForm1> form_;
    std::shared_ptr<QList<QColor>> lamp_ = std::make_shared<QList<QColor>>();
};

} // namespace testsupport
