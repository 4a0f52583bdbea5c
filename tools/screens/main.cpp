// Writes pictures of the main window, by day and by night, from made-up shop
// data: run with QT_QPA_PLATFORM=offscreen and --out DIR.

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return 0;
}
