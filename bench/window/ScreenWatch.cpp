// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/window/ScreenWatch.h"

#include "bench/window/Probe.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <poll.h>

namespace benchprobe {
namespace {

constexpr std::uint32_t ReturnKeysym = 0xff0d;

// xcb hands out replies allocated with malloc, which the caller must release with free.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Searches the server's keyboard table, a flat array with keysyms_per_keycode entries for each
// keycode. With 7 entries per code and a lowest code of 8, a match at index 198 is row 28, column
// 2, hence keycode 36. Returns 0 when the table cannot be fetched or lacks the keysym; X keycodes
// start at 8, so 0 is free to mean none.
std::uint8_t KeycodeOf(xcb_connection_t* connection, std::uint32_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const Reply<xcb_get_keyboard_mapping_reply_t> mapping(
        xcb_get_keyboard_mapping_reply(
            connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<std::uint8_t>(count)),
            nullptr),
        &std::free);
    if (!mapping)
        return 0;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    for (int code = 0; code < count; ++code)
        for (int column = 0; column < mapping->keysyms_per_keycode; ++column)
            if (keysyms[code * mapping->keysyms_per_keycode + column] == keysym)
                return static_cast<std::uint8_t>(setup->min_keycode + code);
    return 0;
}

} // namespace

// Each step depends on the one before, and damageEvent_ is assigned last, so it keeps its initial
// value if the connection, the damage extension or the Return key is missing.
ScreenWatch::ScreenWatch(const QString& display)
{
    connection_ = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    if (xcb_connection_has_error(connection_))
        return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
    if (!damage || !damage->present)
        return;
    // The server answers damage requests only from a client that asked for the version first.
    std::free(xcb_damage_query_version_reply(connection_, xcb_damage_query_version(connection_, 1, 1), nullptr));
    returnKey_ = KeycodeOf(connection_, ReturnKeysym);
    const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // The checked form waits for the server's answer, so window creation is already being reported
    // when the constructor returns.
    std::free(xcb_request_check(connection_,
                                xcb_change_window_attributes_checked(connection_, root_, XCB_CW_EVENT_MASK, &events)));
    // The server assigns extension event numbers at run time, so the damage event's code is an
    // offset from the extension's first one.
    if (returnKey_ != 0)
        damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
}

ScreenWatch::~ScreenWatch()
{
    // Needed even after a failed connect, since xcb returns a connection object in that case too.
    xcb_disconnect(connection_);
}

// Waits for a mapped top-level window of exactly this size to be drawn, answering one prompt of
// another size on the way. drawnNs stays 0 on a timeout or a lost connection.
ScreenWatch::Seen ScreenWatch::WaitUntilDrawn(QSize size, int timeoutMs)
{
    Seen seen;
    prompt_ = 0;
    const long long deadline = MonotonicNs() + timeoutMs * 1000000LL;
    pollfd socket{xcb_get_file_descriptor(connection_), POLLIN, 0};
    while (seen.drawnNs == 0 && !xcb_connection_has_error(connection_)) {
        // Drains xcb's own queue before sleeping: events already read from the socket no longer
        // make it readable, so poll could sleep while they wait.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            Handle(event, size, seen);
            std::free(event);
        }
        xcb_flush(connection_);
        // Rounded down to whole milliseconds, so less than one left counts as expired.
        const long long left = (deadline - MonotonicNs()) / 1000000LL;
        if (seen.drawnNs != 0 || left <= 0)
            break;
        poll(&socket, 1, static_cast<int>(left));
    }
    return seen;
}

void ScreenWatch::Handle(const void* event, QSize size, Seen& seen)
{
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    // The top bit only marks events that came through a SendEvent request; without the mask those
    // would match no case.
    const std::uint8_t type = generic->response_type & 0x7f;
    // Compared outside the switch because this code is known only at run time.
    if (type == damageEvent_) {
        const auto* damage = static_cast<const xcb_damage_notify_event_t*>(event);
        const auto found = windows_.constFind(damage->drawable);
        if (seen.drawnNs == 0 && found != windows_.cend() && found->mapped && found->size == size)
            seen.drawnNs = MonotonicNs();
        return;
    }
    switch (type) {
    case XCB_CREATE_NOTIFY: {
        const auto* created = static_cast<const xcb_create_notify_event_t*>(event);
        if (created->parent == root_ && !created->override_redirect)
            Track(created->window, QSize(created->width, created->height));
        break;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto* configured = static_cast<const xcb_configure_notify_event_t*>(event);
        // Checked first because operator[] would add an entry for a window that is not tracked.
        if (windows_.contains(configured->window))
            windows_[configured->window].size = QSize(configured->width, configured->height);
        break;
    }
    case XCB_MAP_NOTIFY: {
        const auto* mapped = static_cast<const xcb_map_notify_event_t*>(event);
        if (!windows_.contains(mapped->window))
            break;
        Window& window = windows_[mapped->window];
        window.mapped = true;
        // The first window mapped at another size is taken for the prompt. Waiting for 800x600, a
        // 300x120 dialog would be answered. If it lacks the focus at this point, the focus event
        // below tries again, and answeredNs ensures it is answered once per wait.
        if (window.size != size && prompt_ == 0 && seen.answeredNs == 0) {
            prompt_ = mapped->window;
            AnswerIfFocused(prompt_, seen);
        }
        break;
    }
    case XCB_UNMAP_NOTIFY: {
        const auto* unmapped = static_cast<const xcb_unmap_notify_event_t*>(event);
        if (windows_.contains(unmapped->window))
            windows_[unmapped->window].mapped = false;
        break;
    }
    // Dropped because the server may see the same id used again for a new window.
    case XCB_DESTROY_NOTIFY: windows_.remove(static_cast<const xcb_destroy_notify_event_t*>(event)->window); break;
    case XCB_FOCUS_IN: {
        const auto* focus = static_cast<const xcb_focus_in_event_t*>(event);
        if (focus->event == prompt_ && seen.answeredNs == 0)
            AnswerIfFocused(prompt_, seen);
        break;
    }
    default: break;
    }
}

void ScreenWatch::Track(std::uint32_t window, QSize size)
{
    windows_.insert(window, {size, false});
    // Watched from its creation on, so neither its first pixels nor its focus can come unseen.
    xcb_damage_create(connection_, xcb_generate_id(connection_), window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    const std::uint32_t events = XCB_EVENT_MASK_FOCUS_CHANGE;
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &events);
    // Sent at once, not after the remaining queued events, to keep the unwatched time after
    // creation short.
    xcb_flush(connection_);
}

// Asks the server who holds the focus now instead of relying on the event, which may be out of
// date by the time it is handled.
void ScreenWatch::AnswerIfFocused(std::uint32_t window, Seen& seen)
{
    // A key reaches a dialog's field only once the dialog has the input focus.
    const Reply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr), &std::free);
    if (!focus || focus->focus != window)
        return;
    SendReturn(window);
    seen.answeredNs = MonotonicNs();
}

// Sends a press and then a release, as a real keystroke would. Both events share one layout, so
// one struct serves and only the type and the mask differ.
void ScreenWatch::SendReturn(std::uint32_t window)
{
    for (const int type : {XCB_KEY_PRESS, XCB_KEY_RELEASE}) {
        // Zeroed so that no field is left undefined, as xcb_send_event copies a full 32 bytes from
        // here.
        xcb_key_press_event_t key{};
        key.response_type = static_cast<std::uint8_t>(type);
        key.detail = returnKey_;
        key.time = XCB_CURRENT_TIME;
        key.root = root_;
        key.event = window;
        key.child = XCB_NONE;
        key.same_screen = 1;
        const std::uint32_t mask = type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE;
        xcb_send_event(connection_, 0, window, mask, reinterpret_cast<const char*>(&key));
    }
    xcb_flush(connection_);
}

} // namespace benchprobe
