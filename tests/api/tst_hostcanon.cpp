/*
 * Checks the reduction of an address, as somebody might type it, to a bare host name that can be
 * compared. Each table row gives a text and either the exact result or a null string, which means
 * that HostCanon::Invalid must be thrown. A separate slot compares canonical results with each
 * other, since equal hosts have to come out equal however they were written.
 */
#include "api/HostCanon.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestHostCanon : public QObject {
    Q_OBJECT

private slots:
    void canonical_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // null: Invalid

        QTest::newRow("bare host") << u"shop.example"_s << u"shop.example"_s;
        QTest::newRow("full address") << u"  HTTPS://user:pw@WWW.Shop.Example:8443/path/x?q=1#f \n"_s << u"shop.example"_s;
        QTest::newRow("final dot") << u"shop.example."_s << u"shop.example"_s;
        QTest::newRow("only one final dot") << u"shop.example.."_s << u"shop.example."_s;
        // The final dot is looked for before the port is cut. At that moment the text ends in
        // "443", so nothing is removed and the dot before the colon stays.
        QTest::newRow("final dot before port") << u"shop.example.:443"_s << u"shop.example."_s;
        QTest::newRow("www once") << u"www.www.shop.example"_s << u"www.shop.example"_s;
        QTest::newRow("www without dot stays") << u"wwwshop.example"_s << u"wwwshop.example"_s;
        QTest::newRow("query before path") << u"shop.example?a=/b"_s << u"shop.example"_s;
        QTest::newRow("fragment") << u"shop.example#x/y"_s << u"shop.example"_s;
        QTest::newRow("last at wins") << u"a@b@shop.example"_s << u"shop.example"_s;
        // The path is cut before "@" is searched for; otherwise "other" would be taken as the
        // host.
        QTest::newRow("at in path ignored") << u"https://shop.example/@other"_s << u"shop.example"_s;
        QTest::newRow("first scheme separator") << u"a://b://shop.example"_s << u"b"_s;
        QTest::newRow("digits and dashes") << u"my-shop-24.example"_s << u"my-shop-24.example"_s;
        QTest::newRow("ipv4 with port") << u"127.0.0.1:8080"_s << u"127.0.0.1"_s;
        // Shows that lower-casing comes before the check for ASCII characters, as this sign
        // becomes a plain "k".
        QTest::newRow("kelvin sign lower-cases to k") << u"\u212Aot.example"_s << u"kot.example"_s;
        QTest::newRow("unicode white space trimmed") << u"\u00A0\u2003shop.example\u3000"_s << u"shop.example"_s;

        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("white space only") << u" \t\n"_s << QString();
        QTest::newRow("scheme only") << u"https://"_s << QString();
        QTest::newRow("www. alone loses its dot first") << u"www."_s << u"www"_s;
        QTest::newRow("path only") << u"/shop"_s << QString();
        QTest::newRow("bracketed ipv6") << u"[::1]"_s << QString();
        QTest::newRow("bracketed ipv6 with port") << u"https://[2001:db8::1]:443/"_s << QString();
        QTest::newRow("two colons") << u"a:b:c"_s << QString();
        QTest::newRow("non-ascii letter") << u"sklep-żółw.pl"_s << QString();
        // Unlike the Kelvin sign, this letter has no single ASCII lower-case form, so the host is
        // refused.
        QTest::newRow("dotted capital I") << u"\u0130stanbul.example"_s << QString();
        QTest::newRow("underscore") << u"my_shop.example"_s << QString();
        QTest::newRow("inner space") << u"shop .example"_s << QString();
        QTest::newRow("only a port") << u":443"_s << QString();
        // A combining mark makes the slash another character, so nothing is cut there.
        QTest::newRow("slash with combining mark") << u"shop.example/\u0301x"_s << QString();
    }

    void canonical()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        try {
            const QString result = HostCanon::canonical(text);
            QVERIFY2(!expected.isNull(), qPrintable(u"accepted as "_s + result));
            QCOMPARE(result, expected);
        } catch (const HostCanon::Invalid &) {
            // The test is isNull(), so a row that expects a refusal has to use QString() and not
            // an empty literal.
            QVERIFY2(expected.isNull(), "refused");
        }
    }

    void sameHostInManyForms()
    {
        const QString bare = HostCanon::canonical(u"shop.example"_s);
        for (const QString &form : {u"SHOP.example"_s, u"shop.example."_s, u"www.shop.example"_s,
                                    u"https://www.Shop.Example:8443/x"_s}) {
            QCOMPARE(HostCanon::canonical(form), bare);
        }
        // Guards against a result that is the same for every input, which would pass the loop
        // above.
        QVERIFY(HostCanon::canonical(u"other.example"_s) != bare);
    }
};

QTEST_GUILESS_MAIN(TestHostCanon)
#include "tst_hostcanon.moc"
