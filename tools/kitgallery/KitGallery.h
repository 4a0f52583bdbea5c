#pragma once

#include <QList>
#include <QRect>
#include <QString>

class QWidget;

// Pictures of every kit control in each of its states (rest, hover, pressed,
// disabled, focused from the keyboard, on and off, selected, busy, error and
// info, with and without names and badges) and of a menu in the program's
// look, for looking at the controls outside the windows.
namespace KitGallery {

struct Shot {
    QString name;      // "pill-primary-hover"
    bool day = false;
    QString file;      // the PNG written
    QRect control;     // where the control sits in the picture
    QSize imageSize;   // the picture's size in pixels
};

// Renders every control in each state, by day and by night, on its backdrop
// and writes <dir>/day/<name>.png and <dir>/night/<name>.png, plus one
// sheet of all of them per appearance (<dir>/day.png, <dir>/night.png).
// Needs a QApplication (the offscreen platform will do). Restores the
// appearance it found. Returns the shots in the order written; a file that
// could not be written is left out.
QList<Shot> writeAll(const QString &dir);

// A window that shows the gallery live, with a switch between day and night.
QWidget *window();

} // namespace KitGallery
