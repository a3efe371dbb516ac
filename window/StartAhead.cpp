// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/StartAhead.h"

#include "window/Pictures.h"
#include "window/PortPrompt.h"

#include <QIcon>

#include <fontconfig/fontconfig.h>

#include <future>

namespace window {
namespace {

std::future<void>& FontConfigAhead()
{
    static std::future<void> ahead;
    return ahead;
}

std::future<void>& IconThemeAhead()
{
    static std::future<void> ahead;
    return ahead;
}

} // namespace

void BeginBeforeApplication()
{
    // Qt's font database calls FcInit too, which then finds the configuration loaded.
    FontConfigAhead() = std::async(std::launch::async, [] { FcInit(); });
    SurveyPortsAhead();
}

void BeginWithApplication()
{
    // The application ends Qt's use of fontconfig when it goes, so the loading must be over by then.
    if (FontConfigAhead().valid())
        FontConfigAhead().get();
    DecodeWindowIconAhead();
    // The first look-up reads the theme's index, whatever name it asks for; later ones find it read.
    IconThemeAhead() =
        std::async(std::launch::async, [] { (void)QIcon::fromTheme(QStringLiteral("dialog-ok")).isNull(); });
}

void AwaitIconTheme()
{
    if (IconThemeAhead().valid())
        IconThemeAhead().get();
}

} // namespace window
