// Finding the edition at an address, the host check of the probe, and the
// client of a paired shop, against real HTTPS shops on loopback.
#include "FakeTransport.h"
#include "MemoryKeyStore.h"
#include "RunTask.h"
#include "TestShop.h"

#include "api/CancelToken.h"
#include "api/PairingService.h"
#include "api/ShopDiscovery.h"
#include "api/SoftwareRequestSigner.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Builds a complete info answer in which only the product name varies, so a test that uses it
// turns on that name alone.
TestShop::Answer infoNaming(const QString &product)
{
    return TestShop::Answer::json(
        {{"ok"_L1, true}, {"v"_L1, 1}, {"product"_L1, product}, {"name"_L1, u"Inny"_s}, {"host"_L1, u"127.0.0.1"_s}});
}

// Lists the edition asked for by each request, in order of arrival. Comparing the whole list
// checks the number of requests as well as their order.
QList<std::optional<ShopProduct>> formsAsked(const TestShop &shop)
{
    QList<std::optional<ShopProduct>> forms;
    for (const TestShop::Received &received : shop.received())
        forms.append(received.form);
    return forms;
}

// Declared as optionals so that QList{corvala} deduces the element type formsAsked() returns;
// plain enum values would deduce a different list type.
const std::optional<ShopProduct> corvala = ShopProduct::corvalaAi;
const std::optional<ShopProduct> vendrix = ShopProduct::vendrix;

} // namespace

// Runs discovery, the probe and the signed client as coroutines: runTask() gives the result of one
// that should succeed, staffErrorOf() the error of one that should fail. The shared transport
// accepts the test shop's certificate. Most checks look at two sides, what the caller gets and
// which requests reached the shop.
class TestDiscovery : public QObject {
    Q_OBJECT

    std::shared_ptr<NetworkTransport> transport_ = TestShop::trustingTransport();

private slots:
    void findsEachEdition_data()
    {
        QTest::addColumn<ShopProduct>("edition");
        QTest::addColumn<QList<std::optional<ShopProduct>>>("asked");
        QTest::newRow("corvalaAi at once") << ShopProduct::corvalaAi << QList{corvala};
        // A vendrix shop answers the first edition's URL with its 404 page.
        QTest::newRow("vendrix second") << ShopProduct::vendrix << QList{corvala, vendrix};
    }

    void findsEachEdition()
    {
        QFETCH(ShopProduct, edition);
        QFETCH(QList<std::optional<ShopProduct>>, asked);
        // The shop lives under a path, so the root compared below also shows that discovery keeps
        // the path.
        TestShop shop(edition, u"/shop"_s);
        const auto [endpoint, info] = runTask(ShopDiscovery::resolve(transport_, shop.root(), false));
        QCOMPARE(endpoint.product(), edition);
        QCOMPARE(endpoint.root(), shop.root());
        QCOMPARE(info.product, shopProductWireName(edition));
        QCOMPARE(info.name, shop.name);
        // For the vendrix row the list is corvala, then vendrix: the first edition is tried even
        // where only the second is installed. The corvalaAi row ends after one request.
        QCOMPARE(formsAsked(shop), asked);
    }

    // Answers at the first edition's URL that do not name it send discovery
    // on to the second edition.
    void goesOnAfterAnAnswerThatIsNotTheFirstEdition_data()
    {
        QTest::addColumn<TestShop::Answer>("firstAnswer");
        QTest::newRow("names the other edition") << infoNaming(u"vendrix"_s);
        QTest::newRow("HTTP error") << TestShop::Answer::json({{"ok"_L1, false}, {"error"_L1, u"boom"_s}}, 500);
        QTest::newRow("unauthorized") << TestShop::Answer::json({{"ok"_L1, false}}, 401);
        // The capitals make the difference: the name has to match exactly, so this spelling does
        // not count as the first edition.
        QTest::newRow("unknown product") << infoNaming(u"CorvalaAi"_s);
        // A redirect is not followed to its target; it counts as one more answer that does not
        // name the edition.
        QTest::newRow("redirect") << TestShop::Answer::redirect(QUrl(u"https://example.com/"_s));
    }

    void goesOnAfterAnAnswerThatIsNotTheFirstEdition()
    {
        QFETCH(TestShop::Answer, firstAnswer);
        TestShop shop(ShopProduct::vendrix);
        // Replaces one answer at the first edition's URL only. The second edition's URL still
        // gives the shop's normal answer, which discovery must reach.
        shop.answerOnce(u"info"_s, firstAnswer, ShopProduct::corvalaAi);
        const auto [endpoint, info] = runTask(ShopDiscovery::resolve(transport_, shop.root(), false));
        QCOMPARE(endpoint.product(), ShopProduct::vendrix);
        QCOMPARE(info.product, u"vendrix"_s);
        QCOMPARE(formsAsked(shop), QList({corvala, vendrix}));
    }

    void aShopWithBothEditionsIsTheFirst()
    {
        TestShop shop(ShopProduct::corvalaAi);
        // Makes the second edition's URL answer properly too. The single request expected below
        // shows that discovery stops at the first match and never learns of the other.
        shop.answerAlways(u"info"_s, infoNaming(u"vendrix"_s), ShopProduct::vendrix);
        const auto [endpoint, info] = runTask(ShopDiscovery::resolve(transport_, shop.root(), false));
        QCOMPARE(endpoint.product(), ShopProduct::corvalaAi);
        QCOMPARE(formsAsked(shop), QList{corvala});
    }

    void noEditionAnswers_data()
    {
        QTest::addColumn<TestShop::Answer>("answer");
        QTest::newRow("HTML everywhere") << TestShop::Answer::html(200);
        // The default Answer is never sent. Its empty body is a marker that makes the test set up
        // one answer for each URL.
        QTest::newRow("each names the other") << TestShop::Answer();
    }

    void noEditionAnswers()
    {
        QFETCH(TestShop::Answer, answer);
        TestShop shop;
        if (answer.body.isEmpty()) {
            // Each URL names the edition of the other one. Both names are known, yet neither fits
            // the URL it came from, so nothing is found.
            shop.answerAlways(u"info"_s, infoNaming(u"vendrix"_s), ShopProduct::corvalaAi);
            shop.answerAlways(u"info"_s, infoNaming(u"corvalaai"_s), ShopProduct::vendrix);
        } else {
            // Without an edition the answer holds for both URLs.
            shop.answerAlways(u"info"_s, answer);
        }
        const std::optional<StaffError> error = staffErrorOf(ShopDiscovery::resolve(transport_, shop.root(), false));
        QVERIFY(error);
        QCOMPARE(error->kind, StaffErrorKind::notAnApp);
        // The verdict is drawn from both attempts, so it carries no HTTP status, even though the
        // shop did answer, with 200 in the HTML row.
        QCOMPARE(error->httpStatus, 0);
        QCOMPARE(error->message, u"Ten adres nie ma aplikacji Corvala"_s);
        QCOMPARE(formsAsked(shop), QList({corvala, vendrix}));
    }

    // Whether the address answered at all decides the error. No answer at
    // either edition's URL (TLS refused, nothing listening, the connection
    // lost mid-answer): the shop cannot be reached, told with the transport's
    // own text. One HTTP answer that is not the module: no module here.
    void whetherTheAddressAnsweredDecides_data()
    {
        QTest::addColumn<QString>("first"); // what the first edition's URL does
        QTest::addColumn<QString>("second");
        QTest::addColumn<StaffErrorKind>("kind");
        QTest::newRow("untrusted certificate") << u"untrusted"_s << u"untrusted"_s << StaffErrorKind::unavailable;
        QTest::newRow("nothing listening") << u"closed"_s << u"closed"_s << StaffErrorKind::unavailable;
        QTest::newRow("cut off at both") << u"cut"_s << u"cut"_s << StaffErrorKind::unavailable;
        // This row and the next differ only in order: a single HTTP answer is enough for notAnApp,
        // whichever URL gave it.
        QTest::newRow("cut off, then a page") << u"cut"_s << u"page"_s << StaffErrorKind::notAnApp;
        QTest::newRow("a page, then cut off") << u"page"_s << u"cut"_s << StaffErrorKind::notAnApp;
    }

    void whetherTheAddressAnsweredDecides()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(StaffErrorKind, kind);
        TestShop shop;
        std::shared_ptr<NetworkTransport> transport = transport_;
        QUrl root = shop.root();
        if (first == "untrusted"_L1) {
            // A plain transport does not know the test certificate, so the TLS handshake fails and
            // the shop records no request.
            transport = std::make_shared<NetworkTransport>();
        } else if (first == "closed"_L1) {
            // This second shop is destroyed at the end of the block, before discovery runs, so its
            // port then has no listener. The root keeps its host and path and changes only the
            // port.
            TestShop gone;
            root.setPort(gone.port());
        } else {
            const auto answer = [](const QString &what) {
                return what == "cut"_L1 ? TestShop::Answer::brokenOff() : TestShop::Answer::html(404);
            };
            // The two URLs are set separately, so "cut, then page" loses the connection at the
            // first and gets a 404 page at the second.
            shop.answerAlways(u"info"_s, answer(first), ShopProduct::corvalaAi);
            shop.answerAlways(u"info"_s, answer(second), ShopProduct::vendrix);
        }

        const std::optional<StaffError> error = staffErrorOf(ShopDiscovery::resolve(transport, root, false));
        QVERIFY(error);
        QCOMPARE(error->kind, kind);
        QCOMPARE(error->httpStatus, 0);
        // Without a connection the list must be empty. In the other rows both URLs are asked,
        // because a lost connection at the first does not end the search.
        const bool connected = first != "untrusted"_L1 && first != "closed"_L1;
        QCOMPARE(formsAsked(shop), connected ? QList({corvala, vendrix}) : QList<std::optional<ShopProduct>>());
        if (kind == StaffErrorKind::notAnApp) {
            QCOMPARE(error->message, u"Ten adres nie ma aplikacji Corvala"_s);
            return;
        }
        // The text of the last edition's failure, as the client reports it.
        const StaffApi last(transport, ShopEndpoint::create(root, ShopProduct::vendrix, false));
        const std::optional<StaffError> lastFailure = staffErrorOf(last.info());
        QVERIFY(lastFailure);
        // Two empty texts would compare equal and prove nothing.
        QVERIFY(!lastFailure->message.isEmpty());
        QCOMPARE(error->message, lastFailure->message);
    }

    // Of two failures without an answer, the last edition's is told.
    void theLastFailureIsTold()
    {
        auto transport = std::make_shared<FakeTransport>();
        // The two scripted failures are used up in order: the first edition times out, the second
        // is refused. Different texts show which one is passed on.
        transport->script(u"info"_s, FakeTransport::unreachable(u"Request timed out"_s));
        transport->script(u"info"_s, FakeTransport::unreachable(u"Connection refused"_s));
        const std::optional<StaffError> error
            = staffErrorOf(ShopDiscovery::resolve(transport, QUrl(u"https://shop.example/"_s), false));
        QVERIFY(error);
        QCOMPARE(error->kind, StaffErrorKind::unavailable);
        QCOMPARE(error->message, u"Connection refused"_s);
        QCOMPARE(transport->count(u"info"_s), 2);
    }

    void cancellationStopsDiscovery()
    {
        TestShop shop(ShopProduct::vendrix);
        // The answer is held back for 5 seconds, so the request is still open when the cancel
        // arrives. A 404 here would otherwise send discovery on to the second edition, which this
        // shop does have.
        shop.answerOnce(u"info"_s, TestShop::Answer::html(404).delayed(5000), ShopProduct::corvalaAi);
        auto token = std::make_shared<CancelToken>();
        // Queued, so the cancel runs from the event loop and not inside the shop's own handling of
        // the request.
        connect(&shop, &TestShop::requestReceived, token.get(), &CancelToken::cancel, Qt::QueuedConnection);
        QVERIFY_THROWS_EXCEPTION(Cancelled, runTask(ShopDiscovery::resolve(transport_, shop.root(), false, token)));
        // One entry: after the cancel the second edition's URL is not tried.
        QCOMPARE(formsAsked(shop), QList{corvala});
    }

    // The address as typed, the info answer's host, and what the probe makes of them.
    void probeComparesHosts_data()
    {
        QTest::addColumn<QString>("typedHost");
        QTest::addColumn<QString>("reportedHost");
        QTest::addColumn<bool>("matches");
        QTest::newRow("same") << u"localhost"_s << u"localhost"_s << true;
        QTest::newRow("letter case") << u"localhost"_s << u"LocalHost"_s << true;
        QTest::newRow("final dot") << u"localhost"_s << u"localhost."_s << true;
        QTest::newRow("www") << u"localhost"_s << u"www.localhost"_s << true;
        QTest::newRow("full address") << u"localhost"_s << u"https://user@WWW.localhost:8443/shop/?x#y"_s << true;
        QTest::newRow("ip") << u"127.0.0.1"_s << u"127.0.0.1"_s << true;
        QTest::newRow("other host") << u"localhost"_s << u"shop.example"_s << false;
        // Both mean this machine, but the comparison is made on the text and does not resolve
        // names.
        QTest::newRow("ip against name") << u"127.0.0.1"_s << u"localhost"_s << false;
        // This row and the two below report something that is not accepted as a matching host
        // name; the probe answers them with the same hostMismatch as a different host.
        QTest::newRow("not a host") << u"localhost"_s << u"local host"_s << false;
        QTest::newRow("non-ASCII") << u"localhost"_s << u"lócalhost"_s << false;
        QTest::newRow("bracketed") << u"localhost"_s << u"[::1]"_s << false;
    }

    void probeComparesHosts()
    {
        QFETCH(QString, typedHost);
        QFETCH(QString, reportedHost);
        QFETCH(bool, matches);
        TestShop shop(ShopProduct::vendrix, u"/sklep/"_s);
        shop.host = reportedHost;
        // Typed without a scheme: the probe adds https.
        const QString address = u"  %1:%2/sklep \n"_s.arg(typedHost).arg(shop.port());
        if (matches) {
            const ShopCandidate candidate = runTask(PairingService::probe(transport_, address, false));
            // The candidate keeps the host as reported, so "LocalHost" stays as it is, while the
            // endpoint uses the typed one. Normalising serves the comparison only.
            QCOMPARE(candidate.host, reportedHost);
            QCOMPARE(candidate.name, shop.name);
            QCOMPARE(candidate.endpoint.product(), ShopProduct::vendrix);
            QCOMPARE(candidate.endpoint.root(), shop.rootOnHost(typedHost));
            return;
        }
        const std::optional<StaffError> error = staffErrorOf(PairingService::probe(transport_, address, false));
        QVERIFY(error);
        QCOMPARE(error->kind, StaffErrorKind::hostMismatch);
        QCOMPARE(error->message, u"host nie zgadza się z adresem"_s);
    }

    // An info answer with an empty host is not the module's answer at all.
    void probeWithAnEmptyReportedHost()
    {
        TestShop shop;
        // With the host empty, discovery finds no valid answer, so the error is notAnApp and the
        // host comparison that gives hostMismatch is not reached.
        shop.host.clear();
        const std::optional<StaffError> error = staffErrorOf(PairingService::probe(transport_, shop.root().toString(), false));
        QVERIFY(error);
        QCOMPARE(error->kind, StaffErrorKind::notAnApp);
    }

    void probeRefusesBeforeSending_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << u" \n\t "_s << u"err.address_empty"_s;
        QTest::newRow("space in host") << u"shop example.com"_s << u"err.address_bad"_s;
        QTest::newRow("no host") << u"https:///shop"_s << u"err.address_bad"_s;
        // This row and the next get the port of a running shop, so a request sent in spite of the
        // wrong scheme would have somewhere to arrive.
        QTest::newRow("http") << u"http://127.0.0.1:%1/shop/"_s << u"wymagany https"_s;
        QTest::newRow("ftp") << u"ftp://127.0.0.1:%1/shop/"_s << u"wymagany https"_s;
    }

    void probeRefusesBeforeSending()
    {
        QFETCH(QString, address);
        QFETCH(QString, message);
        TestShop shop;
        // Only rows with a placeholder take the port; QString::arg() logs a warning when there is
        // none to replace.
        if (address.contains(u"%1"_s))
            address = address.arg(shop.port());
        const std::optional<StaffError> error = staffErrorOf(PairingService::probe(transport_, address, false));
        QVERIFY(error);
        QCOMPARE(error->kind, StaffErrorKind::localValidation);
        QCOMPARE(error->httpStatus, 0);
        QCOMPARE(error->message, message);
        // The error alone would not show that it came before any traffic; the empty list does.
        QVERIFY(shop.received().isEmpty());
    }

    void parseRootURL_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QUrl>("url");
        QTest::newRow("bare host") << u"shop.example"_s << QUrl(u"https://shop.example"_s);
        // Blanks at both ends go, while port, path and query stay.
        QTest::newRow("trimmed, path kept") << u" \tshop.example:8443/a/b?x=1 \n"_s
                                            << QUrl(u"https://shop.example:8443/a/b?x=1"_s);
        // Parsing does not insist on https. The probe is what refuses this scheme, as the rows of
        // probeRefusesBeforeSending() show.
        QTest::newRow("scheme kept") << u"http://shop.example/"_s << QUrl(u"http://shop.example/"_s);
    }

    void parseRootURL()
    {
        QFETCH(QString, text);
        QFETCH(QUrl, url);
        QCOMPARE(PairingService::parseRootURL(text), url);
    }

    void clientOfAPairedShop()
    {
        TestShop shop(ShopProduct::vendrix);
        MemoryKeyStore keys;
        const CreatedKey key = runTask(keys.createKey());
        PairedShop paired;
        paired.shopRoot = shop.root().toString();
        paired.product = ShopProduct::vendrix;
        // The shop has to know the public key before the signed request below, and the id it hands
        // out is what ties the stored shop to that key.
        paired.deviceId = shop.addDevice(key.publicKeyPem);
        paired.keyId = key.keyId;

        const StaffApi api = runTask(PairingService::apiFor(transport_, paired, keys, false));
        QCOMPARE(api.endpoint().product(), ShopProduct::vendrix);
        QVERIFY(runTask(api.history(5, std::nullopt)).ok);
        QCOMPARE(shop.last().form, vendrix);
        // One load covers both apiFor() and the history request after it: the client goes on with
        // the signer it was given.
        QCOMPARE(keys.loadCalls(), 1);

        // Every call loads the signer afresh.
        runTask(PairingService::apiFor(transport_, paired, keys, false));
        QCOMPARE(keys.loadCalls(), 2);
    }

    void clientOfAPairedShopFails_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<bool>("keyStored");
        QTest::addColumn<QString>("message");
        // The key is stored in both rows with a bad root, so the address is the only thing that
        // can fail. The last row turns this round, with a good root and no key.
        QTest::newRow("root not a URL") << u"https://[bad/"_s << true << u"zły adres sklepu"_s;
        QTest::newRow("root not https") << u"http://shop.example/"_s << true << u"wymagany https"_s;
        QTest::newRow("key missing") << u"https://shop.example/"_s << false << u"brak klucza urządzenia"_s;
    }

    void clientOfAPairedShopFails()
    {
        QFETCH(QString, root);
        QFETCH(bool, keyStored);
        QFETCH(QString, message);
        MemoryKeyStore keys;
        PairedShop paired;
        paired.shopRoot = root;
        paired.deviceId = u"dev-1"_s;
        // The store is new and empty, so an id that did not come from createKey() finds nothing in
        // it.
        paired.keyId = keyStored ? runTask(keys.createKey()).keyId : u"kc-00000000-0000-0000-0000-000000000000"_s;
        const std::optional<StaffError> error = staffErrorOf(PairingService::apiFor(transport_, paired, keys, false));
        QVERIFY(error);
        QCOMPARE(error->kind, StaffErrorKind::localValidation);
        QCOMPARE(error->message, message);
    }
};

// Runs on a QCoreApplication: the tests need an event loop for the network but no display. The moc
// include after it is required because the Q_OBJECT class is defined in a .cpp.
QTEST_GUILESS_MAIN(TestDiscovery)
#include "tst_discovery.moc"
