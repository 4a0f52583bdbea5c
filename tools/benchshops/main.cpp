// Shops and files for measuring the program as a user meets it, with eight
// paired shops of 200 conversations each and a conversation of 1,000
// messages (bench/window/measure-shell.sh drives it):
//
//   benchshops keys KEYS           creates one device key per shop in the
//                                  Secret Service, lists "keyId<TAB>pem" in KEYS
//   benchshops serve KEYS ROOTS CERT
//                                  runs the shops on 127.0.0.1 (each knows
//                                  its key), writes their roots to ROOTS and
//                                  the TLS certificate to CERT; runs until killed
//   benchshops files KEYS ROOTS    writes shops.json and settings.json (poll
//                                  period 30 s) into the program's data folder
#include "ModelFixtures.h"
#include "RunTask.h"
#include "TestShop.h"

#include "api/SecretServiceKeyStore.h"
#include "model/AppPaths.h"
#include "model/AppSettings.h"
#include "model/JsonSettingsStore.h"
#include "model/JsonShopRepository.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// All three commands count on this number: serve and files refuse a list of any other length, so
// changing it means running keys again.
constexpr int shopCount = 8;
constexpr int conversations = 200;
constexpr int messages = 1000;

// Has accented letters, bold markup and a link, so laying out a message takes more than plain text
// would. Each message carries it whole; previews take the first 90 characters.
const QString sampleText = u"Dzień dobry, zamówiłem w zeszłym tygodniu **buty trekkingowe** (rozmiar 43), "
                           "ale paczka wciąż nie dotarła. Numer zamówienia #10423, śledzenie: "
                           "https://tracking.example/pl/10423. Czy mogą Państwo sprawdzić, co się dzieje?"_s;

struct Key {
    QString keyId;
    QString pem;
};

// Both serve and files derive the id from the position, so the device a shop knows is the one
// written to shops.json. Index 0 gives bench-dev-1.
QString deviceId(int i) { return u"bench-dev-%1"_s.arg(i + 1); }

// Every fifth conversation waits, so 200 give 40 requests and 160 active ones. Of the active ones,
// those with an index divisible by 3 are mine: 67 multiples of 3 less 14 multiples of 15, which
// makes 53.
QJsonObject inbox()
{
    QJsonArray requests;
    QJsonArray active;
    for (int i = 0; i < conversations; ++i) {
        const qint64 id = 100000 + i;
        const bool waiting = i % 5 == 0;
        // The minute wraps at 60 and is padded to two digits, so index 61 gives 09:01:00 and the
        // time stays valid for any count.
        QJsonObject item{{"id"_L1, id}, {"since"_L1, u"2025-03-14 09:%1:00"_s.arg(i % 60, 2, 10, QChar(u'0'))},
                         {"preview"_L1, sampleText.left(90)}, {"contact"_L1, u"klient%1@example.com"_s.arg(id)},
                         {"mine"_L1, !waiting && i % 3 == 0}, {"waiting"_L1, waiting}, {"status"_L1, u"human"_s}};
        // A waiting conversation has no handler, so the field is left out instead of being sent
        // empty.
        if (!waiting)
            item.insert("handler"_L1, u"anna"_s);
        (waiting ? requests : active).append(item);
    }
    return {{"ok"_L1, true}, {"me"_L1, u"anna"_s}, {"requests"_L1, requests}, {"active"_L1, active}};
}

// One long conversation, used as the answer to each open request. Even positions are the customer
// and odd ones the assistant, 500 messages each.
QJsonObject transcript()
{
    QJsonArray list;
    for (int i = 0; i < messages; ++i) {
        const bool assistant = i % 2 == 1;
        list.append(QJsonObject{{"id"_L1, 500000 + i}, {"role"_L1, assistant ? u"assistant"_s : u"user"_s},
                                {"text"_L1, sampleText}, {"date"_L1, u"2025-03-14 10:%1:00"_s.arg(i % 60, 2, 10, QChar(u'0'))},
                                {"author"_L1, assistant ? u"Asystent"_s : u"Jan Kowalski"_s}});
    }
    return {{"ok"_L1, true}, {"id"_L1, 100000}, {"status"_L1, u"human"_s}, {"handler"_L1, u"anna"_s},
            {"mine"_L1, true}, {"preview"_L1, sampleText.left(90)}, {"messages"_L1, list}};
}

QStringList readLines(const QString &path)
{
    // A file that cannot be opened gives an empty list, which the callers' count checks then
    // reject. Skipping empty parts drops the one after the final newline that writeLines() adds.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

bool writeLines(const QString &path, const QStringList &lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write((lines.join(u'\n') + u'\n').toUtf8());
    return true;
}

std::vector<Key> readKeys(const QString &path)
{
    std::vector<Key> keys;
    for (const QString &line : readLines(path)) {
        const QStringList parts = line.split(u'\t');
        // Lines that do not have exactly two fields are skipped; the list then comes out short and
        // the caller stops.
        if (parts.size() == 2)
            keys.push_back({parts[0], QString::fromUtf8(QByteArray::fromBase64(parts[1].toLatin1()))});
    }
    return keys;
}

int makeKeys(const QString &out)
{
    SecretServiceKeyStore store(QStringLiteral(TESSARO_APP_ID ".devicekey"));
    QStringList lines;
    for (int i = 0; i < shopCount; ++i) {
        // Keys are created one after another, each with up to 30 seconds to finish.
        const CreatedKey key = runTask(store.createKey(), std::chrono::seconds(30));
        // A PEM text has line breaks, so it is stored as Base64 to keep one key per line;
        // readKeys() decodes it. Only the key id and the public key go into the file.
        lines.append(key.keyId + u'\t' + QString::fromLatin1(key.publicKeyPem.toUtf8().toBase64()));
    }
    return writeLines(out, lines) ? 0 : 1;
}

int serve(const QString &keysPath, const QString &rootsPath, const QString &certPath)
{
    const std::vector<Key> keys = readKeys(keysPath);
    if (keys.size() != shopCount)
        return 1;
    // Both answers are built once, before any shop exists, and every shop gets the same ones, so
    // no request pays for building them.
    const auto inboxAnswer = TestShop::Answer::json(inbox());
    const auto threadAnswer = TestShop::Answer::json(transcript());
    // Keeps the shops alive until the event loop ends; they answer only while it runs.
    std::vector<std::unique_ptr<TestShop>> shops;
    QStringList roots;
    for (int i = 0; i < shopCount; ++i) {
        auto shop = std::make_unique<TestShop>();
        shop->addDevice(keys[i].pem, deviceId(i));
        shop->answerAlways(u"inbox"_s, inboxAnswer);
        shop->answerAlways(u"open"_s, threadAnswer);
        roots.append(shop->root().toString());
        shops.push_back(std::move(shop));
    }
    QFile cert(certPath);
    if (!cert.open(QIODevice::WriteOnly | QIODevice::Truncate) || cert.write(TestShop::certificate().toPem()) < 0)
        return 1;
    cert.close();
    // The roots are written last, after all shops were created and the certificate was saved. Line
    // i belongs to key i, which is how files pairs them again.
    if (!writeLines(rootsPath, roots))
        return 1;
    return QCoreApplication::exec();
}

int files(const QString &keysPath, const QString &rootsPath)
{
    const std::vector<Key> keys = readKeys(keysPath);
    const QStringList roots = readLines(rootsPath);
    if (keys.size() != shopCount || roots.size() != shopCount)
        return 1;
    JsonShopRepository repo(AppPaths::shopsFile());
    for (int i = 0; i < shopCount; ++i) {
        // Key, root and device id are joined by position, so KEYS and ROOTS must come from the
        // same run of serve.
        PairedShop shop = ModelFixtures::shop(u"127.0.0.1"_s, deviceId(i), keys[i].keyId);
        shop.shopRoot = roots[i];
        shop.me = u"anna"_s;
        shop.label = u"bench"_s;
        repo.save(shop);
    }
    AppSettings settings;
    settings.backgroundPollSeconds = 30;
    settings.trayHintShown = true;
    // The first shop is made the active one, so each run starts from the same state.
    settings.activeDeviceId = deviceId(0);
    JsonSettingsStore(AppPaths::settingsFile()).save(settings);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The argument list begins with the program's own name, so "keys KEYS" makes three entries.
    if (args.size() == 3 && args[1] == "keys"_L1)
        return makeKeys(args[2]);
    if (args.size() == 5 && args[1] == "serve"_L1)
        return serve(args[2], args[3], args[4]);
    if (args.size() == 4 && args[1] == "files"_L1)
        return files(args[2], args[3]);
    std::fputs("usage: benchshops keys KEYS | serve KEYS ROOTS CERT | files KEYS ROOTS\n", stderr);
    // Exit code 2 means a wrong call; the commands themselves return 1 when they fail.
    return 2;
}
