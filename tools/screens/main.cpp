// Writes pictures of the main window, by day and by night, from made-up shop
// data. Run with QT_QPA_PLATFORM=offscreen to need no display:
//     screens --out DIR [scene ...]

#include "screens/Screens.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Write the pictures into <dir>."),
                                 QStringLiteral("dir"), QStringLiteral("screens"));
    parser.addOption(out);
    parser.addPositionalArgument(QStringLiteral("scene"),
                                 QStringLiteral("Scenes to shoot (all when none): ") + Screens::scenes().join(u' '));
    parser.process(app);
    const auto shots = Screens::writeAll(parser.value(out), parser.positionalArguments());
    QTextStream(stdout) << shots.size() << " pictures in " << parser.value(out) << '\n';
    return shots.isEmpty() ? 1 : 0;
}
