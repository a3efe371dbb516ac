#include "link/AcquisitionRun.h"

#include "link/RS232.h"

namespace devlink {

AcquisitionRun::AcquisitionRun(QSerialPort* port, int readTimeoutMs, QObject* parent) : QObject(parent), port_(port)
{
    byteTimer_.setSingleShot(true);
    byteTimer_.setInterval(readTimeoutMs);
    connect(&byteTimer_, &QTimer::timeout, this, &AcquisitionRun::ByteTimedOut);
}

void AcquisitionRun::SendRequest(std::uint8_t rateIndex, std::uint8_t mask)
{
    RS232::DiscardPendingInput();
    RS232::SendByte(rateIndex);
    RS232::SendByte(mask);
}

void AcquisitionRun::AwaitAnswer()
{
    connect(port_, &QSerialPort::readyRead, this, &AcquisitionRun::TakeArrivedBytes);
    if (port_->bytesAvailable() > 0)
        TakeArrivedBytes();
}

void AcquisitionRun::TakeArrivedBytes()
{
    if (over_)
        return;
    const bool wasAwaiting = answer_.AwaitingFirstByte();
    // Bytes beyond the answer stay unread; the next run drops them before its request.
    const QByteArray arrived = port_->peek(AnswerLength - answer_.Position());
    port_->skip(answer_.Feed(arrived));
    if (wasAwaiting && !answer_.AwaitingFirstByte())
        emit FirstByteArrived();
    NextAttempt();
}

void AcquisitionRun::ByteTimedOut()
{
    if (over_)
        return;
    answer_.MissByte();
    NextAttempt();
}

void AcquisitionRun::NextAttempt()
{
    if (answer_.Complete()) {
        Abandon();
        emit Finished(answer_.TriggerPos(), answer_.Samples(), answer_.MissingBytes());
    } else if (!answer_.AwaitingFirstByte()) {
        byteTimer_.start(); // a fresh read attempt for the next byte
    }
}

void AcquisitionRun::Abandon()
{
    over_ = true;
    byteTimer_.stop();
    disconnect(port_, nullptr, this, nullptr);
}

} // namespace devlink
