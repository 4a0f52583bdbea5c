// Shows the kit's controls in every state, or with --out DIR writes them as
// PNG pictures (run with QT_QPA_PLATFORM=offscreen to need no display).

#include "kitgallery/KitGallery.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption out(QStringLiteral("out"),
                                 QStringLiteral("Write the pictures into <dir> and exit."),
                                 QStringLiteral("dir"));
    parser.addOption(out);
    parser.process(app);

    if (parser.isSet(out)) {
        const auto shots = KitGallery::writeAll(parser.value(out));
        QTextStream(stdout) << shots.size() << " pictures in " << parser.value(out) << '\n';
        return shots.isEmpty() ? 1 : 0;
    }
    QWidget *window = KitGallery::window();
    window->show();
    const int status = app.exec();
    delete window;
    return status;
}
