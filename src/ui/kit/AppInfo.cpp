/*
 * Gives the version set at build time through TESSARO_VERSION, else a built-in one.
 */
#include "ui/kit/AppInfo.h"

#ifndef TESSARO_VERSION
#define TESSARO_VERSION ""
#endif

QString AppInfo::version()
{
    const QString built = QStringLiteral(TESSARO_VERSION);
    return built.isEmpty() ? QStringLiteral("1.1.0") : built;
}
