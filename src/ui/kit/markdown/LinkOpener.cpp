/*
 * Tests a target as written and again by the scheme QUrl reads from it, then passes the URL to the
 * replacement opener if one is set, else to the desktop.
 */
#include "ui/kit/markdown/LinkOpener.h"

#include "markdown/LinkFilter.h"
#include "ui/kit/UiLog.h"

#include <QDesktopServices>

namespace {

LinkOpener::Opener &currentOpener()
{
    static LinkOpener::Opener opener;
    return opener;
}

} // namespace

bool LinkOpener::open(const QString &target)
{
    if (!LinkFilter::isLive(target))
        return false;
    const QUrl url(target, QUrl::TolerantMode);
    // Tolerant parsing may alter the text, so the parsed scheme is tested on its own, in a form
    // such as "https:".
    if (!url.isValid() || !LinkFilter::isLive(QString(url.scheme() + u':')))
        return false;
    if (const Opener &opener = currentOpener())
        opener(url);
    else if (!QDesktopServices::openUrl(url))
        qCWarning(lcUi) << "the desktop did not open a link"; // the link itself stays out of the log
    // Also reached when the desktop declines: true means passed on, not opened.
    return true;
}

void LinkOpener::setOpener(Opener opener)
{
    currentOpener() = std::move(opener);
}
