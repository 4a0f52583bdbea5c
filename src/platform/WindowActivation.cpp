#include "platform/WindowActivation.h"

#include <QGuiApplication>

namespace WindowActivation {

void prepare(const QString &token)
{
    if (token.isEmpty())
        return;
    // Qt's Wayland plugin takes the token from the environment on the next
    // activation request and clears it; X11 window managers need none.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
}

} // namespace WindowActivation
