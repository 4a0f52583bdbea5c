#pragma once

#include <QString>
#include <QStringList>

// The X display seen from outside the test process, through xdotool (the
// suite's X tests run on an Xvfb of their own).
namespace XDoTool {

// Runs xdotool with `arguments` and gives what it printed, trimmed; empty
// when it did not end within 5 s.
QString run(const QStringList &arguments);

// How many windows whose name matches the regular expression `name` are
// mapped on the display.
int mappedWindows(const QString &name);

} // namespace XDoTool
