/*
 * Checks how the address of a shop's staff interface is formed: the text names of each product,
 * the normalising or refusal of a root URL, the request URLs built on that root, and the path and
 * query taken back out of them. The larger cases are tables, where a slot ending in _data fills
 * the rows and Qt Test runs the slot of the same name once for each row. No slot keeps state in
 * the class, so none depends on another having run.
 */
#include "api/ShopEndpoint.h"
#include "api/StaffError.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestEndpoint : public QObject {
    Q_OBJECT

private slots:
    void productNames()
    {
        QCOMPARE(shopProductRawValue(ShopProduct::corvalaAi), u"CorvalaAi"_s);
        QCOMPARE(shopProductRawValue(ShopProduct::vendrix), u"Vendrix"_s);
        QCOMPARE(shopProductDisplayName(ShopProduct::corvalaAi), u"Corvala AI"_s);
        QCOMPARE(shopProductDisplayName(ShopProduct::vendrix), u"Vendrix"_s);
        QCOMPARE(shopProductWireName(ShopProduct::corvalaAi), u"corvalaai"_s);
        QCOMPARE(shopProductWireName(ShopProduct::vendrix), u"vendrix"_s);
        QCOMPARE(shopProductFromRawValue(u"Vendrix"_s), std::optional(ShopProduct::vendrix));
        QCOMPARE(shopProductFromRawValue(u"CorvalaAi"_s), std::optional(ShopProduct::corvalaAi));
        // The stored raw value is exact: the wire name or another case is no edition.
        QCOMPARE(shopProductFromRawValue(u"corvalaai"_s), std::nullopt);
        // A null string gives no product at all, not a default one.
        QCOMPARE(shopProductFromRawValue(QString()), std::nullopt);
        // Pins which product leads the list, so reordering it fails here.
        QCOMPARE(allShopProducts.front(), ShopProduct::corvalaAi);
    }

    void createRoot_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<bool>("allowLoopback");
        QTest::addColumn<QString>("expected"); // the root, or the error message
        // Decides how "expected" is read: true means create() must throw with that message, false
        // means it must return that root.
        QTest::addColumn<bool>("fails");

        // A missing final slash is added so that a relative script path can follow: "/shop"
        // becomes "/shop/", on which build() can put "index.php".
        QTest::newRow("slash appended") << u"https://shop.example/shop"_s << false << u"https://shop.example/shop/"_s << false;
        QTest::newRow("empty path") << u"https://shop.example"_s << false << u"https://shop.example/"_s << false;
        // The path already ends in a slash, so "/a/?x=1#top" is only cut to "/a/" and gains no
        // second one.
        QTest::newRow("query and fragment dropped") << u"https://shop.example/a/?x=1#top"_s << false
                                                    << u"https://shop.example/a/"_s << false;
        QTest::newRow("port kept") << u"https://shop.example:8443/s/"_s << false << u"https://shop.example:8443/s/"_s << false;
        QTest::newRow("encoded path kept") << u"https://shop.example/my%20shop"_s << false
                                           << u"https://shop.example/my%20shop/"_s << false;
        QTest::newRow("localhost http allowed") << u"http://localhost:8080/x"_s << true << u"http://localhost:8080/x/"_s << false;
        QTest::newRow("127.0.0.1 http allowed") << u"http://127.0.0.1/"_s << true << u"http://127.0.0.1/"_s << false;
        // The flag admits localhost and one exact address, not the whole loopback range, so this
        // neighbouring address is refused although the flag is set.
        QTest::newRow("127.0.0.2 http refused") << u"http://127.0.0.2/"_s << true << u"wymagany https"_s << true;
        QTest::newRow("other host http refused") << u"http://shop.example/"_s << true << u"wymagany https"_s << true;
        QTest::newRow("loopback http not allowed") << u"http://localhost/"_s << false << u"wymagany https"_s << true;
        QTest::newRow("ftp refused") << u"ftp://shop.example/"_s << true << u"wymagany https"_s << true;
        // "shop/" is not https either, yet it gets the message about absolute addresses, so that
        // check comes before the one for the scheme.
        QTest::newRow("relative") << u"shop/"_s << false << u"adres musi być bezwzględny"_s << true;
        // A correct scheme is not enough: with an empty host the address still counts as not
        // absolute.
        QTest::newRow("no host") << u"https:///shop/"_s << false << u"adres musi być bezwzględny"_s << true;
        QTest::newRow("no scheme") << u"//shop.example/"_s << false << u"adres musi być bezwzględny"_s << true;
        QTest::newRow("empty") << QString() << false << u"adres musi być bezwzględny"_s << true;
    }

    void createRoot()
    {
        QFETCH(QString, root);
        QFETCH(bool, allowLoopback);
        QFETCH(QString, expected);
        QFETCH(bool, fails);
        try {
            const ShopEndpoint endpoint = ShopEndpoint::create(QUrl(root), ShopProduct::vendrix, allowLoopback);
            // QVERIFY2 leaves the slot when it fails, so a row that should have been refused never
            // gets its error message compared with a root.
            QVERIFY2(!fails, "expected a refusal");
            QCOMPARE(endpoint.root().toString(QUrl::FullyEncoded), expected);
            QCOMPARE(endpoint.product(), ShopProduct::vendrix);
        } catch (const StaffError &error) {
            QVERIFY2(fails, qPrintable(error.message));
            QCOMPARE(error.kind, StaffErrorKind::localValidation);
            // The refusal comes from looking at the URL alone, so there is no HTTP status to
            // report and the field stays 0.
            QCOMPARE(error.httpStatus, 0);
            QCOMPARE(error.message, expected);
        }
    }

    void build_data()
    {
        // Carried as int, which Qt Test can store without registering the enum; build() casts it
        // back.
        QTest::addColumn<int>("product");
        QTest::addColumn<QString>("op");
        QTest::addColumn<qint64>("id"); // -1: none
        QTest::addColumn<QString>("extra");
        // Tells an absent extra from one that is present but empty, which a QString column alone
        // would leave unclear.
        QTest::addColumn<bool>("hasExtra");
        QTest::addColumn<QString>("url");

        const int ai = int(ShopProduct::corvalaAi);
        const int vx = int(ShopProduct::vendrix);
        // This product is reached through index.php with fixed parameters, so op joins with "&".
        // The other has its own script under modules/, where op opens the query with "?".
        QTest::newRow("inbox corvalaai") << ai << u"inbox"_s << qint64(-1) << QString() << false
                                         << u"https://h.example/shop/index.php?fc=module&module=corvalaai&controller=staff&op=inbox"_s;
        QTest::newRow("open vendrix") << vx << u"open"_s << qint64(42) << QString() << false
                                      << u"https://h.example/shop/modules/vendrix/staff.php?op=open&id=42"_s;
        // An empty extra must not leave a dangling "&" at the end.
        QTest::newRow("empty extra adds nothing") << ai << u"history"_s << qint64(-1) << QString() << true
                                                  << u"https://h.example/shop/index.php?fc=module&module=corvalaai&controller=staff&op=history"_s;
        // The order is fixed as op, id, extra: 7 and "limit=50" give "&id=7&limit=50".
        QTest::newRow("id and extra") << ai << u"history"_s << qint64(7) << u"limit=50"_s << true
                                      << u"https://h.example/shop/index.php?fc=module&module=corvalaai&controller=staff&op=history&id=7&limit=50"_s;
        // The extra goes in as it stands, so its own "&" still separates two parameters and is not
        // escaped.
        QTest::newRow("extra with before") << vx << u"history"_s << qint64(-1) << u"limit=50&before=9"_s << true
                                           << u"https://h.example/shop/modules/vendrix/staff.php?op=history&limit=50&before=9"_s;
    }

    void build()
    {
        QFETCH(int, product);
        QFETCH(QString, op);
        QFETCH(qint64, id);
        QFETCH(QString, extra);
        QFETCH(bool, hasExtra);
        QFETCH(QString, url);
        const ShopEndpoint endpoint = ShopEndpoint::create(QUrl(u"https://h.example/shop/"_s), ShopProduct(product), false);
        std::optional<qint64> idArg;
        // The marker -1 leaves idArg empty, so no id parameter is expected in that row.
        if (id >= 0)
            idArg = id;
        const QUrl built = endpoint.build(op, idArg, hasExtra ? std::optional(extra) : std::nullopt);
        QCOMPARE(built.toString(QUrl::FullyEncoded), url);
    }

    // The table above reads a negative id as "none", so this case needs its own slot. An id of -3
    // is still an id and is written with its sign.
    void buildNegativeIdIsDecimal()
    {
        const ShopEndpoint endpoint = ShopEndpoint::create(QUrl(u"https://h.example/"_s), ShopProduct::vendrix, false);
        QCOMPARE(endpoint.build(u"open"_s, qint64(-3)).toString(QUrl::FullyEncoded),
                 u"https://h.example/modules/vendrix/staff.php?op=open&id=-3"_s);
    }

    void buildOnBareRoot()
    {
        // The root has a port but no path. create() supplies the "/", so the script name follows
        // the port with exactly one slash between them.
        const ShopEndpoint endpoint = ShopEndpoint::create(QUrl(u"https://h.example:444"_s), ShopProduct::corvalaAi, false);
        QCOMPARE(endpoint.build(u"info"_s).toString(QUrl::FullyEncoded),
                 u"https://h.example:444/index.php?fc=module&module=corvalaai&controller=staff&op=info"_s);
    }

    void pathAndQuery_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("expected");

        // Scheme, host, port and fragment all drop out; only the path and the query with its "?"
        // remain.
        QTest::newRow("path and query") << QUrl(u"https://h.example:8443/shop/index.php?fc=module&op=inbox#frag"_s)
                                        << u"/shop/index.php?fc=module&op=inbox"_s;
        QTest::newRow("no query") << QUrl(u"https://h.example/shop/"_s) << u"/shop/"_s;
        QTest::newRow("encoded path") << QUrl(u"https://h.example/my%20shop/staff.php?op=x"_s) << u"/my%20shop/staff.php?op=x"_s;
        // QUrl tells an empty query from a missing one, and the result keeps that difference:
        // "/a?" here, but no "?" in the "no query" row.
        QTest::newRow("empty query kept") << QUrl(u"https://h.example/a?"_s) << u"/a?"_s;
        // A default QUrl has no path to give, and the result falls back to "/" instead of an empty
        // string.
        QTest::newRow("unsplittable") << QUrl() << u"/"_s;
    }

    void pathAndQuery()
    {
        QFETCH(QUrl, url);
        QFETCH(QString, expected);
        QCOMPARE(ShopEndpoint::pathAndQuery(url), expected);
    }

    // Runs both steps in a row: the root's own directory "/shop" has to survive building and then
    // splitting.
    void pathAndQueryOfBuiltUrl()
    {
        const ShopEndpoint endpoint = ShopEndpoint::create(QUrl(u"https://h.example/shop/"_s), ShopProduct::corvalaAi, false);
        QCOMPARE(ShopEndpoint::pathAndQuery(endpoint.build(u"inbox"_s)),
                 u"/shop/index.php?fc=module&module=corvalaai&controller=staff&op=inbox"_s);
    }
};

// Starts the slots under a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestEndpoint)
#include "tst_endpoint.moc"
