#include "api/NetworkTransport.h"
#include "api/SecretServiceKeyStore.h"
#include "app/AppController.h"
#include "app/LaunchRules.h"
#include "app/QuitOnSignal.h"
#include "app/ShellMain.h"
#include "app/X11Windows.h"
#include "model/AppModel.h"
#include "model/AppPaths.h"
#include "model/JsonFiles.h"
#include "model/JsonSettingsStore.h"
#include "model/JsonShopRepository.h"
#include "platform/SingleInstance.h"
#include "platform/WindowActivation.h"
#include "ui/kit/controls/ThemedMenu.h"

#include <QApplication>
#include <QSessionManager>

int main(int argc, char *argv[])
{
    ShellMain::choosePlatform();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvala Tessaro"));
    QApplication::setApplicationVersion(QStringLiteral(TESSARO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(TESSARO_APP_ID));
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList arguments = QApplication::arguments();

    // Before anything else is built: a second copy only wakes the first.
    SingleInstance instance;
    switch (instance.claim()) {
    case SingleInstance::Role::Activated:
        return 0; // touch nothing else
    case SingleInstance::Role::Unreachable:
        return 1; // a copy holds the lock but does not answer
    case SingleInstance::Role::Primary:
    case SingleInstance::Role::Unavailable:
        break;
    }

    // A session manager never starts the program again by itself: the next
    // start comes from the user or from the login entry.
    QObject::connect(&app, &QGuiApplication::saveStateRequest, &app,
                     [](QSessionManager &manager) { manager.setRestartHint(QSessionManager::RestartNever); });
    QuitOnSignal::install(&app);

    // Saves cut short (a crash, a kill) leave their temporary files behind;
    // nothing writes these files yet.
    for (const QString &file : {AppPaths::shopsFile(), AppPaths::settingsFile(), AppPaths::windowFrameFile()})
        JsonFiles::removeLeftovers(file);

    auto transport = std::make_shared<NetworkTransport>();
    auto repo = std::make_shared<JsonShopRepository>(AppPaths::shopsFile());
    auto keys = std::make_shared<SecretServiceKeyStore>(QStringLiteral(TESSARO_APP_ID ".devicekey"));
    auto settingsStore = std::make_shared<JsonSettingsStore>(AppPaths::settingsFile());
    AppModel model(transport, repo, keys, settingsStore);

    AppController::Options options;
    options.startHidden = LaunchRules::startsHidden(arguments);
    options.floatingPanels = X11Windows::isX11();
    // Rounded menu corners are translucent pixels: black without a compositor.
    ThemedMenu::setRoundedCorners(!X11Windows::isX11() || X11Windows::compositing());
    options.geometryFile = AppPaths::windowFrameFile();
    AppController controller(&model, options, PlatformServices::real(), ShellMain::content());

    QObject::connect(&instance, &SingleInstance::activationRequested, &controller, [&controller](const QString &token) {
        WindowActivation::prepare(token);
        controller.showMain();
    });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &controller, &AppController::terminate);

    controller.launch();
    return QApplication::exec();
}
