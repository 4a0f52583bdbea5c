#include "settingsshots/SettingsShots.h"

#include "api/DeviceKeyStore.h"
#include "api/HttpTransport.h"
#include "model/AppModel.h"
#include "model/JsonSettingsStore.h"
#include "model/JsonShopRepository.h"
#include "model/Loc.h"
#include "ui/pairing/PairingView.h"
#include "ui/pairing/PairingWindow.h"
#include "ui/settings/LanguagePicker.h"
#include "ui/settings/SettingsNav.h"
#include "ui/settings/SettingsView.h"
#include "ui/settings/SettingsWindow.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>


#include <qcoro/qcorosignal.h>

using namespace Qt::StringLiterals;

namespace {

const QString shopHost = u"sklep-zielony-zakatek.example"_s;

// Requests held for a busy picture wait for this gate, which writeAll()
// opens before it ends, so no task is left waiting when the model goes.
class Gate : public QObject {
    Q_OBJECT

signals:
    void opened();
};

Gate *heldUntil = nullptr;

QCoro::Task<void> waitForRelease()
{
    if (heldUntil)
        co_await qCoro(heldUntil, &Gate::opened);
}

// Answers every request as the shop's "info", at once or, while `hold` is
// set, once the pictures are taken (so the window stays busy meanwhile).
class PictureTransport : public HttpTransport {
public:
    bool hold = false;

    QCoro::Task<HttpAnswer> send(HttpRequest) override
    {
        if (hold)
            co_await waitForRelease();
        const QJsonObject info{{"ok"_L1, true}, {"v"_L1, 1}, {"product"_L1, u"corvalaai"_s},
                               {"name"_L1, u"Sklep Ogrodniczy Zielony Zakątek"_s}, {"host"_L1, shopHost}};
        co_return HttpAnswer{200, QJsonDocument(info).toJson(QJsonDocument::Compact)};
    }
};

// Makes no keys: creating one waits until the pictures are taken, which keeps
// step 2 busy.
class PictureKeys : public DeviceKeyStore {
public:
    QCoro::Task<CreatedKey> createKey() override
    {
        co_await waitForRelease();
        co_return CreatedKey{};
    }
    QCoro::Task<std::shared_ptr<const RequestSigning>> loadSigner(QString) override
    {
        throw StaffError(StaffErrorKind::localValidation, 0, u"brak klucza urządzenia"_s);
        co_return std::shared_ptr<const RequestSigning>();
    }
    QCoro::Task<void> deleteKey(QString) override { co_return; }
};

PairedShop shop(const QString &host, const QString &me, const QString &label, ShopProduct product, int n)
{
    PairedShop shop;
    shop.shopRoot = u"https://"_s + host + u"/"_s;
    shop.product = product;
    shop.host = host;
    shop.deviceId = u"dev-%1"_s.arg(n);
    shop.keyId = u"kc-%1"_s.arg(n);
    shop.me = me;
    shop.maxInput = 2000;
    shop.label = label;
    shop.pairedAt = QDateTime::fromSecsSinceEpoch(1'750'000'000, Qt::UTC);
    return shop;
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Makes the window the active one, so that the keyboard focus can be shown.
void activate(QWidget &window)
{
    window.activateWindow();
    for (int i = 0; i < 100 && !window.isActiveWindow(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Tab pressed in `from`, as the user moves the focus on.
void pressTab(QWidget *from)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(from, &press);
}

} // namespace

QStringList SettingsShots::writeAll(const QString &dir)
{
    QTemporaryDir data;
    Gate release;
    heldUntil = &release;
    auto transport = std::make_shared<PictureTransport>();
    auto repo = std::make_shared<JsonShopRepository>(data.filePath(u"shops.json"_s));
    repo->save(shop(u"a-very-long-shop-host-name-that-does-not-fit.sklep-internetowy.example"_s, u"anna.kowalska"_s,
                    u"Kasa 1"_s, ShopProduct::corvalaAi, 1));
    repo->save(shop(shopHost, u"anna"_s, u"Biuro"_s, ShopProduct::vendrix, 2));
    repo->save(shop(u"butik.example"_s, u"ania@butik.example"_s, u"Laptop Anny"_s, ShopProduct::corvalaAi, 3));
    auto settings = std::make_shared<JsonSettingsStore>(data.filePath(u"settings.json"_s));
    AppModel model(transport, repo, std::make_shared<PictureKeys>(), settings);
    model.setActiveShop(u"dev-2"_s);

    QStringList written;
    const auto save = [&](const QString &appearance, const QString &name, QWidget &widget) {
        settle();
        const QString folder = QDir(dir).filePath(appearance);
        QDir().mkpath(folder);
        const QString file = QDir(folder).filePath(name + u".png"_s);
        if (widget.grab().toImage().save(file, "PNG"))
            written.append(file);
    };

    for (const QString &appearance : {u"day"_s, u"night"_s}) {
        model.updateSettings([&appearance](AppSettings &s) { s.appearance = appearance; });
        settle();

        {
            PairingWindow window(&model, [](const std::optional<PairedShop> &) {});
            window.show();
            save(appearance, u"pairing-step1"_s, window);

            PairingViewModel &vm = *window.viewModel();
            vm.setAddress(u"https://sklep.example"_s);
            vm.setCode(u"AB12-CD34"_s);
            vm.setError(Loc::t(u"pair.err_connect"_s, u"Connection refused"_s));
            save(appearance, u"pairing-step1-error"_s, window);

            // Tab from the address field reaches its paste button.
            activate(window);
            QLineEdit *address = window.findChild<QLineEdit *>();
            address->setFocus(Qt::OtherFocusReason);
            pressTab(address);
            save(appearance, u"pairing-step1-focus"_s, window);

            transport->hold = true;
            vm.startNext();
            save(appearance, u"pairing-step1-busy"_s, window);
        }
        {
            transport->hold = false;
            PairingWindow window(&model, [](const std::optional<PairedShop> &) {});
            window.show();
            PairingViewModel &vm = *window.viewModel();
            vm.setAddress(u"https://"_s + shopHost + u"/sklepy/regionalne/wielkopolska/poznan/ogrod-i-dom/rosliny-ozdobne/doniczki-i-oslonki/zielony-zakatek/"_s);
            vm.setCode(u"AB12-CD34"_s);
            vm.startNext();
            settle();
            save(appearance, u"pairing-step2"_s, window);
            vm.startConnect(); // the key store never answers: busy
            save(appearance, u"pairing-step2-busy"_s, window);
        }

        SettingsWindow window(&model);
        window.show();
        const QStringList pages{u"settings-shops"_s, u"settings-notifications"_s, u"settings-general"_s,
                                u"settings-about"_s};
        for (int page = 0; page < pages.size(); ++page) {
            window.setPage(page);
            save(appearance, pages[page], window);
        }

        // The sidebar reached by Tab, then moved to the general page by Down.
        window.setPage(1);
        activate(window);
        SettingsNav *nav = window.content()->nav();
        nav->clearFocus();
        nav->setFocus(Qt::TabFocusReason);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(nav, &down);
        save(appearance, u"settings-general-focus"_s, window);

        // The language menu as it opens under its picker.
        if (auto *picker = window.findChild<LanguagePicker *>()) {
            picker->buildMenu();
            QMenu *menu = picker->menu();
            menu->ensurePolished();
            menu->adjustSize();
            save(appearance, u"settings-language-menu"_s, *menu);
        }
    }
    // Let the held probe and pairing end while the model is still here.
    QMetaObject::invokeMethod(&release, &Gate::opened, Qt::QueuedConnection);
    for (int i = 0; i < 20; ++i)
        settle();
    heldUntil = nullptr;
    return written;
}

#include "SettingsShots.moc"
