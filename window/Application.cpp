// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/Application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace window {

void SetUpApplication()
{
    QApplication::setApplicationName(QStringLiteral("Quelvarin"));
    // The scroll bar draws from pieces of this style's drawing; under another it draws plainly.
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Owned by the application, so it lives as long as the texts are needed.
    auto* qtTexts = new QTranslator(QCoreApplication::instance());
    if (qtTexts->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtTexts);
    else
        delete qtTexts;
}

} // namespace window
