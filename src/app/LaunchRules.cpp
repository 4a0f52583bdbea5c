/*
 * Stateless checks on plain values; an unpaired program shows its window even when started with
 * the tray switch.
 */
#include "app/LaunchRules.h"

namespace LaunchRules {

bool startsHidden(const QStringList &arguments)
{
    return arguments.contains(trayArgument);
}

bool showMainAtLaunch(bool hasPairedShop, bool openWindowOnStart, bool startHidden)
{
    if (!hasPairedShop)
        return true;
    return openWindowOnStart && !startHidden;
}

} // namespace LaunchRules
