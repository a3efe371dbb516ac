// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's shortcuts, and the list of every key that F1 shows.
#include "window/Unit1.h"

#include "window/HistoryBrowser.h"
#include "window/KeyList.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QShortcut>
#include <QToolButton>

void TForm1::ConnectShortcuts()
{
    // The buttons' own shortcuts act as a click does, and not while the button is disabled.
    BtnStore->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    BtnLoad->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    Dekoder->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    Aufnahmen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    const auto shortcut = [this](QKeyCombination keys, auto handler) {
        auto* made = new QShortcut(QKeySequence(keys), this);
        connect(made, &QShortcut::activated, this, handler);
        return made;
    };
    // Unchecked, a series ends once the capture under way is in; nothing else reacts at once.
    shortcut(Qt::CTRL | Qt::Key_R, [this] { Wiederholen->toggle(); });
    shortcut(Qt::CTRL | Qt::Key_J, &TForm1::ScrollToTrigger);
    shortcut(Qt::CTRL | Qt::Key_Right, [this] { ScrollToEdge(true); });
    shortcut(Qt::CTRL | Qt::Key_Left, [this] { ScrollToEdge(false); });
    // Back to older captures and forward to newer ones, as a browser's history goes.
    shortcut(Qt::ALT | Qt::Key_Left, [this] { Kept->Step(1); });
    shortcut(Qt::ALT | Qt::Key_Right, [this] { Kept->Step(-1); });
    // From the decoder window too.
    shortcut(Qt::Key_F1, &TForm1::ShowKeyList)->setContext(Qt::ApplicationShortcut);
}

void TForm1::ShowKeyList()
{
    if (!KeyList) {
        KeyList = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Tastenkürzel"), window::KeyListHtml(),
                                  QMessageBox::Close, this);
        KeyList->setObjectName(QStringLiteral("KeyList"));
        KeyList->setTextFormat(Qt::RichText);
        KeyList->setModal(false);
    }
    KeyList->show();
    KeyList->raise();
    KeyList->activateWindow();
}
