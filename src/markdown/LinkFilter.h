#pragma once

#include <QStringView>

// Which link targets in message text may be live. Shared by the inline
// reader (a link that fails is shown as plain text) and by the opener, which
// checks again before it opens anything.
namespace LinkFilter {

// Whether a link target may be live: its scheme, compared without regard to
// case, is "http", "https" or "mailto". Targets without a scheme (relative
// ones) and every other scheme (javascript:, file:, data:, ...) are not.
bool isLive(QStringView target);

} // namespace LinkFilter
