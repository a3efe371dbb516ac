// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/AcquisitionRun.h"

#include "link/LineWatch.h"

namespace devlink {

AcquisitionRun::AcquisitionRun(RS232& link, QObject* parent) : QObject(parent), link_(link), port_(link.PortHandle())
{
    const int readTimeoutMs = link.ReadTimeoutMs();
    for (QTimer* timer : {&byteTimer_, &quietTimer_}) {
        timer->setSingleShot(true);
        timer->setInterval(readTimeoutMs);
    }
    connect(&byteTimer_, &QTimer::timeout, this, &AcquisitionRun::ByteTimedOut);
    connect(&quietTimer_, &QTimer::timeout, this, &AcquisitionRun::SendRequest);
    // Whoever watches the line hears of the loss later, from the event loop; a read time-out due
    // in the same turn must not pass what came before it off as a whole, if partial, answer.
    connect(port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        if (IsLineLoss(error))
            Abandon();
    });
}

void AcquisitionRun::Begin(std::uint8_t rateIndex, std::uint8_t mask, bool lineBusy)
{
    rateIndex_ = rateIndex;
    mask_ = mask;
    const bool dropped = link_.DiscardPendingInput() > 0;
    if (!dropped && !lineBusy) {
        SendRequest();
        return;
    }
    settling_ = true;
    connect(port_, &QSerialPort::readyRead, this, &AcquisitionRun::DropArrivedBytes);
    quietTimer_.start();
}

void AcquisitionRun::DropArrivedBytes()
{
    port_->readAll();
    quietTimer_.start(); // the quiet time counts from the last byte
}

void AcquisitionRun::SendRequest()
{
    if (over_)
        return;
    settling_ = false;
    disconnect(port_, &QSerialPort::readyRead, this, nullptr);
    link_.SendByte(rateIndex_);
    link_.SendByte(mask_);
    emit RequestSent();
    // From here on the answer is read as it arrives; bytes that came while sending count too.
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
    answer_.ReadAttemptRanOut();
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
    quietTimer_.stop();
    disconnect(port_, nullptr, this, nullptr);
}

} // namespace devlink
