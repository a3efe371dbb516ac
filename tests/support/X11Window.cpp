// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/X11Window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace testsupport {
namespace {

// Asks the X server over xcb what it holds for a window, and makes real pointer and key input by
// running xdotool. Title, position and pointer are read on Qt's own connection; pixels are read on
// a second one, after a round trip on Qt's has made sure that its drawing has arrived. Replies are
// allocated by xcb and have to be released with free. The queries give an empty or fixed fallback
// value where Qt does not run on X11 or no reply comes.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    // The 0 is only_if_exists: an unknown name is created, so XCB_ATOM_NONE is returned only when
    // the request itself fails.
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(qstrlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Closed at exit, so that nothing of it is left to the leak check.
xcb_connection_t* OwnConnection()
{
    static const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(nullptr, nullptr),
                                                                                         &xcb_disconnect);
    // xcb_connect gives an object even when it fails, so the error state tells, not the pointer.
    // It is asked on each call, as a connection can also break later.
    return xcb_connection_has_error(connection.get()) ? nullptr : connection.get();
}

QPoint PointerPosition()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Positions on the root are not negative, so this fallback differs from a target on the screen
    // and RealClick then sends its move.
    if (!x11)
        return {-1, -1};
    xcb_connection_t* connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr), &std::free);
    return reply ? QPoint(reply->root_x, reply->root_y) : QPoint(-1, -1);
}

} // namespace

QString NetWmName(const QWidget* window)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !window)
        return {};
    xcb_connection_t* connection = x11->connection();
    // Asked on Qt's own connection, so every title Qt has set before is already on the server.
    const auto cookie = xcb_get_property(connection, 0, static_cast<xcb_window_t>(window->winId()),
                                         Atom(connection, "_NET_WM_NAME"), Atom(connection, "UTF8_STRING"), 0, 1024);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply)
        return {};
    // The bytes carry no terminating null, so the length goes along. The request asks for 1024
    // units of 32 bits, which is up to 4096 bytes of title; a property that is not set has length
    // 0.
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                             xcb_get_property_value_length(reply.get()));
}

QPoint ServerTopLeft(const QWidget* window)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !window)
        return {};
    xcb_connection_t* connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Translating the window's origin (0, 0) to the root takes in the offsets of its parents, such
    // as a window manager's frame.
    const auto cookie = xcb_translate_coordinates(connection, static_cast<xcb_window_t>(window->winId()), root, 0, 0);
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> reply(
        xcb_translate_coordinates_reply(connection, cookie, nullptr), &std::free);
    return reply ? QPoint(reply->dst_x, reply->dst_y) : QPoint();
}

QImage ServerImage(const QWidget* window, QRect area)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* own = OwnConnection();
    if (!x11 || !window || !own)
        return {};
    // The answer to a request on Qt's connection comes once the server has handled all sent before.
    xcb_connection_t* qt = x11->connection();
    xcb_flush(qt);
    // The focus itself is of no interest: the request only serves to wait for a reply.
    std::free(xcb_get_input_focus_reply(qt, xcb_get_input_focus(qt), nullptr));
    // The area counts in the window's own pixels, and ~0u asks for all planes. The server refuses
    // a window that is not viewable, which arrives here as a null reply.
    const auto cookie =
        xcb_get_image(own, XCB_IMAGE_FORMAT_Z_PIXMAP, static_cast<xcb_window_t>(window->winId()),
                      static_cast<std::int16_t>(area.x()), static_cast<std::int16_t>(area.y()),
                      static_cast<std::uint16_t>(area.width()), static_cast<std::uint16_t>(area.height()), ~0u);
    const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(xcb_get_image_reply(own, cookie, nullptr),
                                                                             &std::free);
    // A screen of depth 24 keeps a pixel in 32 bits, as Format_RGB32 does.
    if (!reply || reply->depth != 24 || xcb_get_image_data_length(reply.get()) != area.width() * area.height() * 4)
        return {};
    // QImage only wraps the reply's buffer, which is freed on return, so copy() gives the caller
    // pixels of its own. Rows have no padding: 100 by 20 pixels must come to 8000 bytes.
    return QImage(xcb_get_image_data(reply.get()), area.width(), area.height(), area.width() * 4, QImage::Format_RGB32)
        .copy();
}

bool RealClick(QPoint globalPosition)
{
    QStringList arguments;
    // xdotool's synchronous move waits for the pointer to leave where it is, fifteen seconds in
    // vain when it is there already.
    if (PointerPosition() != globalPosition)
        arguments << QStringLiteral("mousemove") << QStringLiteral("--sync") << QString::number(globalPosition.x())
                  << QString::number(globalPosition.y());
    // On the same command line as the move, so one xdotool run clicks after its move is done.
    arguments << QStringLiteral("click") << QStringLiteral("1");
    // execute() blocks until xdotool ends and is negative if it could not start, which counts as
    // failure too.
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

bool StoreScreenshotIfAsked(std::initializer_list<QWidget*> windows)
{
    const QString file = qEnvironmentVariable("QUELVARIN_SCREENSHOT");
    if (file.isEmpty())
        return true;
    for (QWidget* window : windows)
        window->repaint(); // drawn before the picture is taken, not later
    QCoreApplication::processEvents();
    return QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file}) == 0;
}

bool RealKeys(const QStringList& keys)
{
    // The names become arguments of one run, so the keys come in list order.
    return QProcess::execute(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + keys) == 0;
}

bool RealType(const QString& text)
{
    // One argument, so spaces are typed and do not separate.
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("type"), text}) == 0;
}

} // namespace testsupport
