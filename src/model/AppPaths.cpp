/*
 * Builds each file path by appending a fixed name to root(), so the three files stay side by side
 * in one folder.
 */
#include "model/AppPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace AppPaths {

QString root()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // With an empty base the result would be "/CorvalaTessaro", directly under the file system
    // root.
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/CorvalaTessaro");
}

QString settingsFile()
{
    return root() + QStringLiteral("/settings.json");
}

QString shopsFile()
{
    return root() + QStringLiteral("/shops.json");
}

QString windowFrameFile()
{
    return root() + QStringLiteral("/window.ini");
}

} // namespace AppPaths
