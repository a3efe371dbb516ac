#include "window/DecoderWindow.h"

#include "window/DecoderPanel.h"
#include "window/Unit1.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

namespace window {

DecoderWindow::DecoderWindow(TForm1* form) : QWidget(form, Qt::Window), Form(form)
{
    setObjectName(QStringLiteral("DecoderWindow"));
    setWindowTitle(QStringLiteral("Protokolldekoder"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    Parts = new QSplitter(Qt::Vertical, this);
    Decoders = new DecoderPanel(form, Parts);
    Parts->addWidget(Decoders);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(Parts);
    resize(form->width(), 420);
}

void DecoderWindow::ShowInFront()
{
    if (!Placed) {
        PlaceBelow(*Form);
        Placed = true;
    }
    show();
    raise();
    activateWindow();
}

void DecoderWindow::PlaceBelow(const QWidget& mainWindow)
{
    const QScreen* screen = mainWindow.screen() ? mainWindow.screen() : QGuiApplication::primaryScreen();
    const QRect main = mainWindow.frameGeometry();
    QPoint place(main.left(), main.bottom() + 1);
    if (screen) {
        // As far down as the screen leaves room for, never above its top.
        const QRect free = screen->availableGeometry();
        const QSize frame = frameGeometry().size().expandedTo(size());
        place.setY(std::max(free.top(), std::min(place.y(), free.bottom() + 1 - frame.height())));
        place.setX(std::max(free.left(), std::min(place.x(), free.right() + 1 - frame.width())));
    }
    move(place);
}

} // namespace window
