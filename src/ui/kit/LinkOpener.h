#pragma once

#include <QStringView>
#include <QUrl>

#include <functional>

// The one way the program opens a link from message text. Widgets never open
// links themselves: they pass the target here, which checks it once more and
// hands it to the desktop's opener.
namespace LinkOpener {

// Whether a link target may be live: its scheme, compared without regard to
// case, is "http", "https" or "mailto". Targets without a scheme (relative
// ones) and every other scheme (javascript:, file:, data:, ...) are not.
bool isLive(QStringView target);

// Opens `target` when it is live and forms a valid URL; returns whether it
// was passed on. Main thread.
bool open(const QString &target);

// Replaces the desktop opener (QDesktopServices::openUrl), e.g. with a
// recorder in tests; an empty function restores the desktop opener.
using Opener = std::function<void(const QUrl &)>;
void setOpener(Opener opener);

} // namespace LinkOpener
