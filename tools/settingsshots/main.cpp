// Writes pictures of the pairing and settings windows, by day and by night:
//   QT_QPA_PLATFORM=offscreen build/settingsshots --out DIR
#include "settingsshots/SettingsShots.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Write the pictures into <dir>."),
                                 QStringLiteral("dir"), QStringLiteral("settingsshots"));
    parser.addOption(out);
    parser.process(app);

    const QStringList files = SettingsShots::writeAll(parser.value(out));
    QTextStream(stdout) << files.size() << " pictures in " << parser.value(out) << '\n';
    return files.isEmpty() ? 1 : 0;
}
