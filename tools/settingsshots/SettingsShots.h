#pragma once

#include <QList>
#include <QString>

// Pictures of the pairing window's two steps (empty, with an error line,
// with the keyboard focus on a paste button, busy, and a long server address
// cut in the middle), of the four settings pages (and the general page
// reached from the keyboard) and of the language menu, by day and by night, for looking at them outside the
// program. The data shown are made up; nothing leaves the process.
namespace SettingsShots {

// Writes <dir>/day/<name>.png and <dir>/night/<name>.png. Needs a
// QApplication (the offscreen platform will do). Returns the files written.
QStringList writeAll(const QString &dir);

} // namespace SettingsShots
