/*
 * Talks to the X server over Qt's own xcb connection. connection() is the gate: it yields null off
 * xcb, and the public functions then stop early. Property and selection names are first resolved
 * to atoms, each costing a round trip to the server.
 */
#include "app/X11Windows.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

namespace X11Windows {

namespace {

xcb_connection_t *connection()
{
    if (!isX11())
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *c, const QByteArray &name)
{
    // The 0 is only_if_exists: an unknown name is created, not refused, so XCB_ATOM_NONE here
    // means that the request failed.
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, name.size(), name.constData()), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t result = reply->atom;
    // xcb allocates replies with malloc and leaves them to the caller, so the atom is read out
    // before the free.
    std::free(reply);
    return result;
}

} // namespace

bool isX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

bool compositing()
{
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    // The default screen is the number after the dot of the display name.
    int screen = 0;
    const QByteArray env = qgetenv("DISPLAY");
    const int dot = env.lastIndexOf('.');
    // Only a dot after the last colon marks a screen: ":0.1" gives 1, while ":0" and "a.b:0" keep
    // 0.
    if (dot > env.lastIndexOf(':'))
        screen = env.mid(dot + 1).toInt();
    const xcb_atom_t selection = atom(c, "_NET_WM_CM_S" + QByteArray::number(screen));
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t *reply = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    if (!reply)
        return false;
    const bool owned = reply->owner != XCB_WINDOW_NONE;
    std::free(reply);
    return owned;
}

void makeSticky(QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return;
    // winId() creates the native window if there is none yet, so the properties have an id to go
    // on.
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t desktop = atom(c, "_NET_WM_DESKTOP");
    const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    const xcb_atom_t sticky = atom(c, "_NET_WM_STATE_STICKY");
    const quint32 all = 0xFFFFFFFF;
    if (desktop != XCB_ATOM_NONE)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1, &all);
    // Appending keeps states already in the list, while the desktop above is a single value and is
    // replaced.
    if (state != XCB_ATOM_NONE && sticky != XCB_ATOM_NONE)
        xcb_change_property(c, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1, &sticky);
    // xcb buffers requests; without the flush these could wait there for an unknown time.
    xcb_flush(c);
}

} // namespace X11Windows
