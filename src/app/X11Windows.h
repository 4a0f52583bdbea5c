#pragma once

class QWidget;

// The few X11 window properties Qt has no API for. Every function does
// nothing (or answers false) when the application does not run on xcb.
namespace X11Windows {

// True when the platform plugin is xcb.
bool isX11();

// True when a compositing manager owns the screen's _NET_WM_CM_S<n>
// selection, so translucent windows show the desktop through them.
bool compositing();

// Puts the (native, not yet mapped) window on every workspace: desktop
// 0xFFFFFFFF and the sticky state, read by the window manager at map time.
void makeSticky(QWidget *window);

} // namespace X11Windows
