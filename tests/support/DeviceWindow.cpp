// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/DeviceWindow.h"

#include "link/PortDevice.h"
#include "link/RS232.h"
#include "platform/Shape.h"
#include "tests/support/PromptAnswer.h"
#include "tests/support/Wait.h"
#include "tests/support/Windows.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTest>
#include <QToolButton>

namespace testsupport {
namespace {

// Records the lamp's fill at every paint: each change repaints it at once.
class LampRecorder : public QObject {
public:
    // The lamp owns the recorder and deletes it; the colour list is shared, so it outlives
    // whichever holder goes first.
    LampRecorder(platform::Shape* lamp, std::shared_ptr<QList<QColor>> colours)
        : QObject(lamp), lamp_(lamp), colours_(std::move(colours))
    {
        lamp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A repaint with an unchanged fill adds nothing: paints in red, red, green leave two
        // entries.
        if (event->type() == QEvent::Paint && (colours_->isEmpty() || colours_->back() != lamp_->BrushColor()))
            colours_->append(lamp_->BrushColor());
        // Returning false lets the lamp still handle its own paint.
        return false;
    }

private:
    platform::Shape* lamp_;
    std::shared_ptr<QList<QColor>> colours_;
};

} // namespace

DeviceWindow::DeviceWindow(const sim::DeviceOptions& options, int readTimeoutConstant,
                           const std::function<void()>& beforeStart)
    : device_(std::make_unique<sim::Device>(options))
{
    KeepNothingUnlessAsked();
    QDir().mkpath(devlink::PortLinkFolder());
    QFile::link(device_->SlavePath(), devlink::PortLinkFolder() + QStringLiteral("/COM6"));
    if (beforeStart)
        beforeStart();
    // This only starts a timer and returns. The timer fires inside the prompt's own event loop, so
    // it has to be set before anything that opens the prompt, which would otherwise block with
    // nobody to answer.
    AcceptPrompt(QStringLiteral("COM6:19200,N,8,1"));
    form_ = std::make_unique<TForm1>();
    form_->SerialLink().SetPortTimeouts(readTimeoutConstant);
    new LampRecorder(form_->LED1, lamp_);
    form_->show();
    if (!QTest::qWaitForWindowExposed(form_.get()))
        qWarning("test window was not exposed");
}

DeviceWindow::~DeviceWindow()
{
    // The window goes first, while the device at the other end of its port still exists; config_
    // is destroyed after both.
    form_.reset();
    device_.reset();
}

bool DeviceWindow::Acquire(int timeoutMs)
{
    QTest::mouseClick(form_->Startsampling, Qt::LeftButton);
    // The condition is checked before any event is handled, so the run must already count as in
    // progress when the click returns.
    return WaitFor([this] { return !form_->RunInProgress(); }, timeoutMs);
}

bool DeviceWindow::StartAndAwaitRequest(int timeoutMs)
{
    // Received() still holds the bytes of earlier runs, so the count is taken before the click:
    // with 4 bytes there already, the wait ends at 6.
    const qsizetype before = device_->Received().size();
    QTest::mouseClick(form_->Startsampling, Qt::LeftButton);
    return WaitFor([&] { return device_->Received().size() >= before + 2; }, timeoutMs);
}

} // namespace testsupport
