// SPDX-License-Identifier: GPL-3.0-or-later
// One acquisition over the port it is given: the request, the wait for the answer and its bytes,
// read as they arrive so the window's thread never blocks on the device.
#pragma once

#include "link/AnswerAssembler.h"
#include "link/RS232.h"

#include <QObject>
#include <QSerialPort>
#include <QTimer>

namespace devlink {

class AcquisitionRun : public QObject {
    Q_OBJECT

public:
    // The port's read time-out bounds the wait for each byte after the first, and is the quiet
    // time that ends the settling before a request; the first byte is awaited without limit. A
    // lost line ends the run unreported: its watcher tells. The port must be open and outlive it.
    AcquisitionRun(RS232& link, QObject* parent);

    // Drops what the port still holds from earlier answers and sends the request. The device
    // cannot be told to stop an answer, so when anything was dropped, or lineBusy says an earlier
    // answer may still be coming, the request waits until the line has been quiet for one read
    // time-out; a late byte would otherwise be taken as the start of this answer.
    void Begin(std::uint8_t rateIndex, std::uint8_t mask, bool lineBusy);
    // Nothing more is read, sent or reported.
    void Abandon();
    // Bytes of the answer taken so far, missing ones included.
    int BytesReceived() const { return answer_.Position(); }

    // Whether the device may still be sending: the line had not settled, or an answer began and
    // did not arrive whole (abandoned, or stopped by a gap it may resume after).
    bool LineBusy() const
    {
        return settling_ || (!answer_.AwaitingFirstByte() && (!answer_.Complete() || answer_.MissingBytes() > 0));
    }

signals:
    void RequestSent();
    void FirstByteArrived();
    // The whole answer is in; missingBytes of the 2002 did not come before the answer stopped.
    void Finished(std::int32_t triggerPos, const capture::SampleArray& samples, int missingBytes);

private:
    void DropArrivedBytes();
    void SendRequest();
    void TakeArrivedBytes();
    void ByteTimedOut();
    void NextAttempt();

    RS232& link_;
    QSerialPort* port_;
    QTimer byteTimer_;
    QTimer quietTimer_;
    AnswerAssembler answer_;
    std::uint8_t rateIndex_ = 0;
    std::uint8_t mask_ = 0;
    bool settling_ = false;
    bool over_ = false;
};

} // namespace devlink
