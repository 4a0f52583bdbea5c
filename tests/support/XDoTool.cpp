/*
 * Runs the xdotool program as a child process and reads window counts from its printed output.
 */
#include "XDoTool.h"

#include <QProcess>

QString XDoTool::run(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(5000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

int XDoTool::mappedWindows(const QString &name)
{
    const QString out = run({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), name});
    // Splitting an empty string would still give one element, so no output is counted separately;
    // "41\n57" gives 2.
    return out.isEmpty() ? 0 : int(out.split(QLatin1Char('\n')).size());
}
