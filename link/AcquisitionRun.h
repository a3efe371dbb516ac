// One acquisition on the open port: the request, the wait for the answer and its bytes, read as
// they arrive so the window's thread never blocks on the device.
#pragma once

#include "link/AnswerAssembler.h"

#include <QObject>
#include <QSerialPort>
#include <QTimer>

namespace devlink {

class AcquisitionRun : public QObject {
    Q_OBJECT

public:
    // readTimeoutMs bounds the wait for each byte after the first; the first is awaited without limit.
    AcquisitionRun(QSerialPort* port, int readTimeoutMs, QObject* parent);

    // Drops what the port still holds from earlier answers, then sends the request.
    void SendRequest(std::uint8_t rateIndex, std::uint8_t mask);
    // From here on the answer is read as it arrives; bytes that came while sending count too.
    void AwaitAnswer();
    // Nothing more is read or reported.
    void Abandon();
    // Bytes of the answer taken so far, missing ones included.
    int BytesReceived() const { return answer_.Position(); }

signals:
    void FirstByteArrived();
    // The whole answer is in; missingBytes of the 2002 did not come within their time-out.
    void Finished(std::int32_t triggerPos, const capture::SampleArray& samples, int missingBytes);

private:
    void TakeArrivedBytes();
    void ByteTimedOut();
    void NextAttempt();

    QSerialPort* port_;
    QTimer byteTimer_;
    AnswerAssembler answer_;
    bool over_ = false;
};

} // namespace devlink
