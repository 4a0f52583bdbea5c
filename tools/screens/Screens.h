#pragma once

#include <QList>
#include <QSize>
#include <QString>

// Pictures of the main window from made-up shop data, by day and by night,
// at 1200 x 760 and at 1000 x 700 (where the customer panel hides): no shop,
// an empty inbox, the live list with every chip, history with the "more"
// row, an open conversation of about a hundred messages with a reply on its
// way and the customer panel (at its end, and where a new day begins), a banner, the counter near and over the
// limit, the action bar of a colleague's conversation, and names and texts
// holding markup (drawn as they are, never as markup).
namespace Screens {

struct Shot {
    QString scene; // "conversation"
    bool day = false;
    QSize size;
    QString file;  // the PNG written
};

// The scenes' names, in the order they are shot.
QStringList scenes();

// Writes <dir>/day/<scene>-<width>.png and <dir>/night/<scene>-<width>.png
// for every scene (or only those named in `only`). Needs a QApplication
// (the offscreen platform will do). Returns the shots written; a file that
// could not be written is left out.
QList<Shot> writeAll(const QString &dir, const QStringList &only = {});

} // namespace Screens
