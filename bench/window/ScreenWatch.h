// SPDX-License-Identifier: GPL-3.0-or-later
// What the X server sees of another client's start: the moment it first draws into a top-level
// window of a given size, with any window mapped before it answered by a Return key.
#pragma once

#include <QHash>
#include <QSize>
#include <QString>

#include <cstdint>

struct xcb_connection_t;

namespace benchprobe {

class ScreenWatch {
public:
    // Connects to the display and watches every top-level window created from now on.
    explicit ScreenWatch(const QString& display);
    ~ScreenWatch();
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    bool IsUp() const { return damageEvent_ != 0; }

    struct Seen {
        long long answeredNs = 0; // monotonic; when the Return went to the window before it, or 0
        long long drawnNs = 0;    // monotonic; when the client first drew into the window, or 0
    };
    // Waits until a mapped top-level window of the size is drawn into, at most timeoutMs.
    Seen WaitUntilDrawn(QSize size, int timeoutMs);

private:
    struct Window {
        QSize size;
        bool mapped = false;
    };
    void Handle(const void* event, QSize size, Seen& seen);
    void Track(std::uint32_t window, QSize size);
    void AnswerIfFocused(std::uint32_t window, Seen& seen);
    void SendReturn(std::uint32_t window);

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint8_t damageEvent_ = 0;
    std::uint8_t returnKey_ = 0;
    std::uint32_t prompt_ = 0;
    QHash<std::uint32_t, Window> windows_;
};

} // namespace benchprobe
