/*
 * Builds simple labelled widgets for the shell's windows. The main view is returned as a child of
 * the given window, while the other two are wrapped in a ShellWindow that the caller later
 * deletes. Buttons report back through the model's host or through the `finish` callback.
 */
#include "app/StandInContent.h"

#include "app/ShellWindow.h"
#include "model/AppModel.h"
#include "model/Loc.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QWidget *titled(const QString &title, QWidget *parent)
{
    auto *view = new QWidget(parent);
    auto *layout = new QVBoxLayout(view);
    auto *label = new QLabel(title, view);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return view;
}

} // namespace

ShellContent::Main StandInContent::makeMain(AppModel &model, MainViewModel &, QWidget *window)
{
    QWidget *view = titled(Loc::t(QStringLiteral("app.name")), window);
    auto *pair = new QPushButton(Loc::t(QStringLiteral("tray.pair")), view);
    pair->setObjectName(QStringLiteral("pairButton"));
    // The host is looked up at each click, so one set after the view was built is still found, and
    // without one the click does nothing. The model is captured by reference and must outlive the
    // view.
    QObject::connect(pair, &QPushButton::clicked, view, [&model] {
        if (TessaroHost *host = model.host())
            host->startPairing();
    });
    view->layout()->addWidget(pair);
    return {view, nullptr};
}

QWidget *StandInContent::makeSettingsWindow(AppModel &)
{
    // Without a parent nothing deletes this window on its own; that falls to the caller.
    auto *window = new ShellWindow(QSize(860, 650));
    window->setWindowTitle(Loc::t(QStringLiteral("set.window")));
    window->setContent(titled(Loc::t(QStringLiteral("set.window")), window));
    return window;
}

QWidget *StandInContent::openPairingWindow(AppModel &, QWidget *over, PairingFinish finish)
{
    auto *window = new ShellWindow(QSize(480, 470), over);
    if (over)
        window->setWindowModality(Qt::WindowModal);
    window->setWindowTitle(Loc::t(QStringLiteral("pair.window")));
    QWidget *view = titled(Loc::t(QStringLiteral("pair.window")), window);
    auto *cancel = new QPushButton(Loc::t(QStringLiteral("common.cancel")), view);
    // The lambda keeps its own copy of `finish`, as the click comes after this function has
    // returned. It reports a cancel but does not close the window, and a second click would report
    // again.
    QObject::connect(cancel, &QPushButton::clicked, view, [finish] { finish(std::nullopt); });
    view->layout()->addWidget(cancel);
    window->setContent(view);
    window->centreOver(over);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
