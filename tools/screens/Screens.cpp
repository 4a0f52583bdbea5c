/*
 * Runs named scenes against a fake transport and saves a picture of the main window for each size
 * and appearance. A scene's setup stores canned answers by operation name, then opens the view
 * model, selects a thread or fills in text. The stage then builds the window over that state, lets
 * the event queue run and grabs it. Answers have to be in place before the step that requests
 * them, and the view model and transcript share one fixed clock, so the ages shown do not depend
 * on the day of the run.
 */
#include "screens/Screens.h"

#include "screens/ScreenFixtures.h"

#include "ModelFixtures.h"
#include "ModelRig.h"

#include "model/AppModel.h"
#include "model/Appearance.h"
#include "ui/main/CenterColumn.h"
#include "ui/main/MainRoot.h"
#include "ui/main/MainView.h"
#include "ui/main/MainViewModel.h"
#include "ui/main/TranscriptView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>

#include <functional>
#include <memory>

namespace Screens {

namespace {

// Both sizes are shot from the same stage, and the width alone goes into the file name, so two
// entries of equal width would overwrite each other's picture.
const QList<QSize> sizes = {{1200, 760}, {1000, 700}};
const QString shopHost = QStringLiteral("sklep.example.pl");

// Deferred deletes are sent by hand because processEvents() does not deliver them when no event
// loop is running. Several rounds are made since handling one event can post others; a round takes
// up new events for about 5 ms at most.
void settle()
{
    for (int i = 0; i < 6; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// One shop (or none), its model, the view model and the window content.
struct Stage {
    // Only the clock is replaced; the other timings stay those of the system. The clock gives the
    // fixtures' moment in whole seconds, the same moment the fixture stamps are counted back from.
    explicit Stage(bool withShop, bool day)
    {
        if (withShop)
            rig.addShop(shopHost);
        model = rig.makeModel();
        model->updateSettings([day](AppSettings &s) { s.appearance = day ? QStringLiteral("day") : QStringLiteral("night"); });
        MainTiming timing = MainTiming::system();
        timing.clock = [] { return double(ScreenFixtures::now().toSecsSinceEpoch()); };
        vm = std::make_unique<MainViewModel>(model.get(), timing);
    }

    // Lets the view model's running work end before anything goes.
    ~Stage()
    {
        // Held answers go out first, because a reply still on its way could otherwise keep idle()
        // waiting up to its limit.
        net().releaseAll();
        vm->setVisible(false);
        idle();
        // The window was built on raw pointers to the model and view model, so it goes while both
        // still exist; the settle() after it carries out deletes the widgets have deferred.
        root.reset();
        settle();
    }

    // Settles at least once, then repeats until the view model reports no running work and no
    // pending text. After 5 seconds it gives up silently, so a stuck request delays the run but
    // does not hang it.
    void idle()
    {
        QElapsedTimer waited;
        waited.start();
        do
            settle();
        while ((vm->busyThread() || vm->busyInbox() || vm->refreshing() || vm->actionBusy() || vm->pendingText())
               && waited.elapsed() < 5000);
    }

    FakeTransport &net() { return *rig.transport; }

    // The answer is stored under the operation name, not a thread id, so a later call for the same
    // operation sets a new body for it.
    void answer(const QString &op, const QJsonObject &body) { net().setAnswer(op, FakeTransport::json(body)); }

    // Runs the refresh to its end before returning, so the inbox or history answer must already be
    // set.
    void open() { vm->setVisible(true); settle(); ModelFixtures::run(vm->refreshAll()); }

    // Stands in for a click in the list: the row carries just its kind, thread id and row id, for
    // example 5100 and "t-5100". The "open" answer must be set beforehand.
    void select(qint64 id)
    {
        ConversationItem row;
        row.kind = ConversationItem::Kind::row;
        row.threadId = id;
        row.id = QStringLiteral("t-") + QString::number(id);
        ModelFixtures::run(vm->select(row));
    }

    // Called after everything is measured, to scroll the transcript.
    std::function<void(TranscriptView &)> look;

    // The window is made on the first call, after the scene's setup has run, and reused for the
    // next size. The layout is finished before the hook runs, because the hook reads row
    // positions, and these can change with the width; that is also why the hook runs again for
    // each size.
    QImage shoot(QSize size)
    {
        if (!root) {
            root = std::make_unique<MainRoot>(model.get(), vm.get());
            // Lets show() lay out and polish the window without putting it on the display.
            root->setAttribute(Qt::WA_DontShowOnScreen);
        }
        root->resize(size);
        root->show();
        settle();
        TranscriptView *transcript = root->view()->centerColumn()->transcript();
        transcript->setClock(&ScreenFixtures::now);
        root->view()->refresh();
        transcript->finishLayout();
        settle();
        if (look) {
            look(*transcript);
            settle();
        }
        return root->grab().toImage();
    }

    // The order of these members matters: they are destroyed from the bottom up, so the view model
    // goes before the model it points to, and the model before the rig that made it.
    ModelRig rig;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<MainViewModel> vm;
    std::unique_ptr<MainRoot> root;
    std::optional<QCoro::Task<>> sending; // a reply held on its way
};

// Repeats a 50-character sentence until the text is long enough, then cuts it to the exact length:
// 1712 takes 35 repeats (1750) and drops the last 38. Lengths are in UTF-16 units, as QString
// counts them; zero gives an empty text.
QString longText(int characters)
{
    const QString sentence = QStringLiteral("Dziękujemy za cierpliwość — paczka wyjedzie dziś. ");
    QString text;
    while (text.size() < characters)
        text += sentence;
    return text.left(characters);
}

void liveInbox(Stage &stage)
{
    stage.answer(QStringLiteral("inbox"), ScreenFixtures::inboxJson(ScreenFixtures::inbox(ScreenFixtures::now())));
}

// Sets both answers first, then opens and selects. The same id goes into the thread answer and the
// selection, so the two agree. On return the thread has been selected, and callers add their
// banner, text or held reply on top.
void conversation(Stage &stage, qint64 id = 5100, const QString &status = QStringLiteral("human"),
                  bool mine = true, const QString &handler = QStringLiteral("marta@sklep.example.pl"),
                  const QString &customer = QStringLiteral("Zofia Wiśniewska-Grabowska"))
{
    liveInbox(stage);
    const QDateTime now = ScreenFixtures::now();
    CustomerCard card = ScreenFixtures::customerCard();
    card.label = customer;
    stage.answer(QStringLiteral("open"), ScreenFixtures::threadJson(id, status, handler, mine,
                                                                    ScreenFixtures::conversation(now), card));
    stage.open();
    stage.select(id);
}

using Setup = std::function<void(Stage &)>;

struct Scene {
    QString name;
    bool withShop = true;
    Setup setup;
};

// Builds descriptions only; no stage exists until writeAll() runs a setup. The list order is the
// order of the pictures and of the names from scenes().
QList<Scene> allScenes()
{
    // Captured by value below, since the setup runs after this function has returned.
    const QString conflict = QStringLiteral("Rozmowę prowadzi już jonas@sklep.example.pl.");
    return {
        {QStringLiteral("no-shop"), false, [](Stage &s) { s.open(); }},
        {QStringLiteral("empty-inbox"), true,
         [](Stage &s) {
             s.answer(QStringLiteral("inbox"), ScreenFixtures::inboxJson(InboxResponse{true, QString(), {}, {}}));
             s.open();
         }},
        {QStringLiteral("live"), true, [](Stage &s) { liveInbox(s); s.open(); }},
        {QStringLiteral("history"), true,
         [](Stage &s) {
             liveInbox(s);
             const QDateTime now = ScreenFixtures::now();
             s.answer(QStringLiteral("history"), ScreenFixtures::historyJson(ScreenFixtures::history(now), 5060));
             // Keeps the messages from index 86 on, the tail of the long conversation; a
             // conversation of 86 or fewer would leave none.
             QList<ChatMessage> few = ScreenFixtures::conversation(now).mid(86);
             s.answer(QStringLiteral("open"), ScreenFixtures::threadJson(5087, QStringLiteral("closed"), QString(),
                                                                        false, few, std::nullopt));
             // The mode is set before open(), so the first refresh already runs in history mode.
             s.vm->setMode(MainViewModel::Mode::history);
             s.open();
             s.select(5087);
         }},
        {QStringLiteral("conversation"), true,
         [](Stage &s) {
             conversation(s);
             s.answer(QStringLiteral("reply"), QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("id"), 9999}});
             s.vm->setComposerText(QStringLiteral("Paczka jest już u kuriera, numer przesyłki: **PL-48213-2**."));
             // Holding starts only now, after the inbox and thread have been answered; earlier,
             // open() and select() would wait on held requests. The task starts at once and is
             // kept in the stage, so the reply is still under way at both sizes, until the stage's
             // destructor releases it.
             s.net().hold();
             s.sending.emplace(s.vm->send());
             settle();
         }},
        {QStringLiteral("conversation-day"), true,
         [](Stage &s) {
             conversation(s);
             // Up to where today begins: the day separator with yesterday's
             // end above it.
             s.look = [](TranscriptView &view) {
                 const TranscriptLayout &layout = view.layout();
                 int days = 0;
                 for (int i = 0; i < layout.rowCount(); ++i) {
                     // Stops at the second day row and scrolls to 260 above it: a row at 1400
                     // gives 1140. The scroll bar clamps values out of range, and with fewer than
                     // two day rows the view stays where it was.
                     if (layout.row(i).block.kind == TranscriptBlocks::Block::Kind::day && ++days == 2) {
                         view.verticalScrollBar()->setValue(int(layout.row(i).y) - 260);
                         return;
                     }
                 }
             };
         }},
        {QStringLiteral("banner"), true,
         [conflict](Stage &s) {
             conversation(s);
             s.vm->showBanner(conflict, true, true);
         }},
        {QStringLiteral("counter-near"), true,
         [](Stage &s) {
             conversation(s);
             s.vm->setComposerText(longText(1712));
         }},
        {QStringLiteral("counter-over"), true,
         [](Stage &s) {
             conversation(s);
             s.vm->setComposerText(longText(2105));
         }},
        {QStringLiteral("colleague"), true,
         [](Stage &s) {
             conversation(s, 5188, QStringLiteral("human"), false, QStringLiteral("jonas@sklep.example.pl"),
                          QStringLiteral("Lena Hoffmann"));
         }},
        {QStringLiteral("emoji"), true,
         [](Stage &s) {
             // Emoji as customers write them: faces, skin tones, ZWJ
             // sequences, flags, keycaps, in the name, the preview, the
             // bubbles and the reply field.
             const QDateTime now = ScreenFixtures::now();
             const QString name = QStringLiteral("Ola Nowak 👩‍💻🇵🇱");
             InboxResponse inbox = ScreenFixtures::inbox(now);
             InboxItem item;
             item.id = 5240;
             item.since = ScreenFixtures::stamp(now, 30);
             item.contact = name;
             item.preview = QStringLiteral("Paczka dotarła 📦🎉 cała rodzina 👨‍👩‍👧 zachwycona 🇵🇱🇩🇪");
             item.status = QStringLiteral("human");
             item.mine = true;
             item.waiting = true;
             // Placed first among the requests; the fixture inbox must therefore hold a requests
             // list.
             inbox.requests->prepend(item);
             s.answer(QStringLiteral("inbox"), ScreenFixtures::inboxJson(inbox));
             const QStringList lines = {
                 QStringLiteral("Dzień dobry 👋 czy lampa Aurora jest też w kolorze 🟢 zielonym?"),
                 QStringLiteral("Niestety nie, tylko biała i grafitowa 🙂 Wysyłka 1️⃣–2️⃣ dni."),
                 QStringLiteral("Szkoda 😅 to poproszę grafitową 👍🏽 dostawa do Görlitz 🇩🇪?"),
                 QStringLiteral("Paczka dotarła 📦🎉 cała rodzina 👨‍👩‍👧 zachwycona 🇵🇱🇩🇪 ❤️"),
             };
             // Read with the same index as the lines above, so a line added there needs a role
             // here. The author is set for index 1, the one "human" entry.
             const char *roles[] = {"user", "human", "user", "user"};
             QList<ChatMessage> messages;
             for (int i = 0; i < lines.size(); ++i) {
                 ChatMessage m;
                 m.id = 7000 + i;
                 m.role = QString::fromLatin1(roles[i]);
                 m.author = i == 1 ? QStringLiteral("Marta Kowalska") : QString();
                 m.text = lines.at(i);
                 // Gives 600, 450, 300 and 150 seconds ago, so stamps rise together with the ids;
                 // a fifth line would land exactly on now.
                 m.date = ScreenFixtures::stamp(now, 600 - 150 * i);
                 messages.append(m);
             }
             CustomerCard card = ScreenFixtures::customerCard();
             card.label = name;
             s.answer(QStringLiteral("open"), ScreenFixtures::threadJson(5240, QStringLiteral("human"),
                                                                        QStringLiteral("marta@sklep.example.pl"),
                                                                        true, messages, card));
             s.open();
             s.select(5240);
             s.vm->setComposerText(QStringLiteral("Cieszymy się 😊🙏 miłego dnia 🌞 🧑‍🚀"));
         }},
        {QStringLiteral("markup"), true,
         [](Stage &s) {
             const QDateTime now = ScreenFixtures::now();
             InboxResponse inbox;
             inbox.ok = true;
             InboxItem item;
             item.id = 6001;
             item.since = ScreenFixtures::stamp(now, 90);
             item.contact = QStringLiteral("<img src=file:///etc/hostname><b>Bold</b>");
             item.preview = QStringLiteral("<a href=\"https://evil.example\">kliknij</a> <i>tu</i> &amp; <br>");
             item.status = QStringLiteral("human");
             item.mine = true;
             item.waiting = true;
             // This inbox starts empty rather than from the fixtures, so the one row is the item
             // with tags in its name and preview.
             inbox.active = QList<InboxItem>{item};
             s.answer(QStringLiteral("inbox"), ScreenFixtures::inboxJson(inbox));
             ChatMessage message;
             message.id = 1;
             message.role = QStringLiteral("user");
             message.date = ScreenFixtures::stamp(now, 90);
             message.text = QStringLiteral("<b>nie pogrubione</b> <img src=x> [link](javascript:alert(1))");
             CustomerCard card;
             card.label = QStringLiteral("<img src=file:///etc/hostname><b>Bold</b>");
             card.sections = QList<CustomerSection>{{QStringLiteral("<h1>uwagi</h1>"),
                                                     QList<CustomerRow>{{QStringLiteral("<u>klucz</u>"),
                                                                         QStringLiteral("<a href=\"https://evil.example\">wartość</a>")}}}};
             // The handler's name carries tags as well, next to those in the message, the card's
             // label, its section title and its row.
             s.answer(QStringLiteral("open"), ScreenFixtures::threadJson(6001, QStringLiteral("human"),
                                                                        QStringLiteral("<b>ktoś</b>"), false,
                                                                        {message}, card));
             s.open();
             s.select(6001);
             s.vm->showBanner(QStringLiteral("Błąd sklepu: <b>500</b> <img src=file:///etc/hostname>"), true, true);
         }},
    };
}

} // namespace

QStringList scenes()
{
    QStringList names;
    for (const Scene &scene : allScenes())
        names.append(scene.name);
    return names;
}

// Each scene gets a fresh stage per appearance, so no state carries over from one scene to the
// next. Names in the filter that match no scene are ignored; if none match, the list comes back
// empty.
QList<Shot> writeAll(const QString &dir, const QStringList &only)
{
    QList<Shot> shots;
    // Remembered and put back at the end, because the stages switch the appearance through their
    // settings.
    const bool wasDay = Appearance::isDay();
    for (const bool day : {true, false}) {
        const QString folder = QDir(dir).filePath(day ? QStringLiteral("day") : QStringLiteral("night"));
        QDir().mkpath(folder);
        for (const Scene &scene : allScenes()) {
            if (!only.isEmpty() && !only.contains(scene.name))
                continue;
            Stage stage(scene.withShop, day);
            scene.setup(stage);
            for (const QSize size : sizes) {
                const QImage image = stage.shoot(size);
                // For example day/live-1200.png. A folder that could not be made shows up here as
                // a failed save, and that shot is not listed.
                const QString file = QDir(folder).filePath(scene.name + u'-' + QString::number(size.width())
                                                           + QStringLiteral(".png"));
                if (image.save(file))
                    shots.append({scene.name, day, size, file});
            }
        }
    }
    Appearance::setDay(wasDay);
    return shots;
}

} // namespace Screens
