#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// The one way the program opens a link from message text. Widgets never open
// links themselves: they pass the target here, which checks it once more
// (LinkFilter::isLive) and hands it to the desktop's opener.
namespace LinkOpener {

// Opens `target` when it is live and forms a valid URL; returns whether it
// was passed on. Main thread.
bool open(const QString &target);

// Replaces the desktop opener (QDesktopServices::openUrl), e.g. with a
// recorder in tests; an empty function restores the desktop opener.
using Opener = std::function<void(const QUrl &)>;
void setOpener(Opener opener);

} // namespace LinkOpener
