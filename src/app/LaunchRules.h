#pragma once

#include <QStringList>

// The start-up decisions, apart from the objects they steer.
namespace LaunchRules {

// The switch that starts the program hidden, compared as a whole argument.
inline const QString trayArgument = QStringLiteral("--tray");

// True when any argument (the program's own name included) is exactly "--tray".
bool startsHidden(const QStringList &arguments);

// The main window opens at launch when no shop is paired, whatever the rest
// says; otherwise only when the setting asks for it and the start is not hidden.
bool showMainAtLaunch(bool hasPairedShop, bool openWindowOnStart, bool startHidden);

} // namespace LaunchRules
