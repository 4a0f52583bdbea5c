/*
 * Checks how a pairing link is turned into a shop root and a pairing code, and how a typed code is
 * normalised. The helpers build a link from the inside out: payload or quoted makes the JSON,
 * encoded turns it into base64url, and link puts the scheme in front. Each test reads its rows
 * from the _data method of the same name. In the parse rows a null root marks text that must be
 * refused, so an accepted row needs a root that is not null.
 */
#include "api/PairingLink.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The URL alphabet has '-' and '_' in place of '+' and '/', so only the '=' padding could need
// escaping in a query. Padding appears when the JSON length is not a multiple of 3: 103 bytes end
// in "==".
QString encoded(const QByteArray &json, bool padded)
{
    QByteArray::Base64Options options = QByteArray::Base64UrlEncoding;
    if (!padded)
        options |= QByteArray::OmitTrailingEquals;
    return QString::fromLatin1(json.toBase64(options));
}

QString link(const QByteArray &json, bool padded = false)
{
    return u"corvala://pair?e="_s + encoded(json, padded);
}

// JSON written with single quotes, for readable rows.
QByteArray quoted(const char *text)
{
    // Every apostrophe is replaced, so a value in such a row cannot contain one: {'v':1} becomes
    // {"v":1}.
    return QByteArray(text).replace('\'', '"');
}

// Both values are pasted in without escaping, so the caller passes text that is already valid
// inside a JSON string.
QByteArray payload(const QByteArray &endpoint, const QByteArray &code = "ABCD-1234")
{
    return "{\"v\":1,\"endpoint\":\"" + endpoint + "\",\"code\":\"" + code + "\"}";
}

} // namespace

class TestPairingLink : public QObject {
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("root"); // null: not a link
        QTest::addColumn<QString>("code");

        // The query goes first, then /index.php, which leaves the shop folder /sklep without a
        // closing slash.
        const QByteArray sample = payload("https://shop.example/sklep/index.php?fc=module&module=corvalaai");
        QTest::newRow("front controller") << link(sample) << u"https://shop.example/sklep"_s << u"ABCD-1234"_s;
        QTest::newRow("padded") << link(sample, true) << u"https://shop.example/sklep"_s << u"ABCD-1234"_s;
        QTest::newRow("module script") << link(payload("https://shop.example/sklep/modules/vendrix/staff.php"))
                                       << u"https://shop.example/sklep"_s << u"ABCD-1234"_s;
        QTest::newRow("folder with slash") << link(payload("https://shop.example/sklep/")) << u"https://shop.example/sklep"_s
                                           << u"ABCD-1234"_s;
        QTest::newRow("host only") << link(payload("https://shop.example")) << u"https://shop.example"_s << u"ABCD-1234"_s;
        QTest::newRow("host and slash") << link(payload("https://shop.example/")) << u"https://shop.example"_s << u"ABCD-1234"_s;
        QTest::newRow("script at the top") << link(payload("https://shop.example/index.php")) << u"https://shop.example"_s
                                           << u"ABCD-1234"_s;
        // The closing slash has to go before the script name is looked for, or /index.php/ would
        // not end in /index.php.
        QTest::newRow("script then folder") << link(payload("https://shop.example/index.php/")) << u"https://shop.example"_s
                                            << u"ABCD-1234"_s;
        // /index.php is cut first, which leaves /modules/vendrix/staff.php at the end to be cut
        // next. In the other order the module script would not be at the end when it is looked
        // for, and would stay in the root.
        QTest::newRow("both endings, in order") << link(payload("https://h.example/modules/vendrix/staff.php/index.php"))
                                                << u"https://h.example"_s << u"ABCD-1234"_s;
        QTest::newRow("explicit port") << link(payload("https://shop.example:8443/s/index.php")) << u"https://shop.example:8443/s"_s
                                       << u"ABCD-1234"_s;
        // The port is kept as written, even where it equals the default for https.
        QTest::newRow("default port kept") << link(payload("https://shop.example:443/")) << u"https://shop.example:443"_s
                                           << u"ABCD-1234"_s;
        QTest::newRow("user, query and fragment dropped") << link(payload("https://u:p@shop.example/s/?x=1#y"))
                                                          << u"https://shop.example/s"_s << u"ABCD-1234"_s;
        // Scheme and host match in any case, but the item name does not: the "capital E" row below
        // is refused.
        QTest::newRow("prefix in capitals") << u"CORVALA://PAIR?e="_s + encoded(sample, false) << u"https://shop.example/sklep"_s
                                            << u"ABCD-1234"_s;
        QTest::newRow("surrounding white space") << u"  \t"_s + link(sample) + u"\n"_s << u"https://shop.example/sklep"_s
                                                 << u"ABCD-1234"_s;
        // The first item named e decides; the later e=zzzz neither replaces it nor spoils the
        // link.
        QTest::newRow("other items first") << u"corvala://pair?x=1&e="_s + encoded(sample, false) + u"&e=zzzz"_s
                                           << u"https://shop.example/sklep"_s << u"ABCD-1234"_s;
        QTest::newRow("anything after pair") << u"corvala://pairing/now?e="_s + encoded(sample, false)
                                             << u"https://shop.example/sklep"_s << u"ABCD-1234"_s;
        // The query value is percent-decoded before the base64 step, so %3D counts as padding.
        QTest::newRow("percent-encoded value") << u"corvala://pair?e="_s + encoded(sample, true).replace(u"="_s, u"%3D"_s)
                                               << u"https://shop.example/sklep"_s << u"ABCD-1234"_s;
        // The C++ text \\n is the JSON escape \n, so the parsed code holds a real line feed, which
        // is removed along with the spaces.
        QTest::newRow("code cleaned") << link(payload("https://shop.example/", " ab-cd 12\\n")) << u"https://shop.example"_s
                                      << u"AB-CD12"_s;
        QTest::newRow("extra keys ignored") << link(quoted("{'v':1,'endpoint':'https://h.example/','code':'x','shop':'S'}"))
                                            << u"https://h.example"_s << u"X"_s;
        // JSON numbers carry no integer type, so 1.0 equals 1; 1.5, true and the text '1' are
        // refused below.
        QTest::newRow("version 1.0") << link(quoted("{'v':1.0,'endpoint':'https://h.example/','code':'x'}")) << u"https://h.example"_s
                                     << u"X"_s;

        // A default QString is null, which is what parse() tests for; an empty literal would not
        // do.
        const QString none;
        QTest::newRow("capital E") << u"corvala://pair?E="_s + encoded(sample, false) << none << none;
        QTest::newRow("no query") << u"corvala://pair"_s << none << none;
        QTest::newRow("no e item") << u"corvala://pair?x=1"_s << none << none;
        QTest::newRow("empty e") << u"corvala://pair?e="_s << none << none;
        QTest::newRow("e without value") << u"corvala://pair?e"_s << none << none;
        QTest::newRow("other scheme") << u"https://pair?e="_s + encoded(sample, false) << none << none;
        QTest::newRow("prefix not at start") << u"x corvala://pair?e="_s + encoded(sample, false) << none << none;
        QTest::newRow("bad base64 character") << u"corvala://pair?e=ab*d"_s << none << none;
        // The decoded space lands inside the base64 text and makes it invalid; it is not skipped.
        QTest::newRow("base64 with space") << u"corvala://pair?e="_s + encoded(sample, false).insert(4, u"%20"_s) << none << none;
        // Four characters give 3 bytes, and the fifth holds only 6 bits, too few for another byte.
        QTest::newRow("impossible length") << u"corvala://pair?e=abcde"_s << none << none;
        QTest::newRow("padding in the middle") << u"corvala://pair?e=YQ%3D%3DYQ"_s << none << none;
        QTest::newRow("not json") << link("not json") << none << none;
        QTest::newRow("json array") << link(quoted("[{'v':1}]")) << none << none;
        QTest::newRow("version 2") << link(quoted("{'v':2,'endpoint':'https://h.example/','code':'x'}")) << none << none;
        QTest::newRow("version as text") << link(quoted("{'v':'1','endpoint':'https://h.example/','code':'x'}")) << none << none;
        QTest::newRow("version as bool") << link(quoted("{'v':true,'endpoint':'https://h.example/','code':'x'}")) << none << none;
        QTest::newRow("version fraction") << link(quoted("{'v':1.5,'endpoint':'https://h.example/','code':'x'}")) << none << none;
        QTest::newRow("version missing") << link(quoted("{'endpoint':'https://h.example/','code':'x'}")) << none << none;
        QTest::newRow("code missing") << link(quoted("{'v':1,'endpoint':'https://h.example/'}")) << none << none;
        QTest::newRow("code as number") << link(quoted("{'v':1,'endpoint':'https://h.example/','code':12}")) << none << none;
        QTest::newRow("endpoint as object") << link(quoted("{'v':1,'endpoint':{},'code':'x'}")) << none << none;
        QTest::newRow("http endpoint") << link(payload("http://shop.example/")) << none << none;
        // The endpoint's scheme is compared with its case, unlike the scheme of the link itself.
        QTest::newRow("https in capitals") << link(payload("HTTPS://shop.example/")) << none << none;
        QTest::newRow("endpoint without host") << link(payload("https:///index.php")) << none << none;
        QTest::newRow("relative endpoint") << link(payload("shop.example/index.php")) << none << none;
        QTest::newRow("empty text") << QString() << none << none;
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QString, root);
        QFETCH(QString, code);
        const std::optional<PairingLink> parsed = PairingLink::parse(text);
        if (root.isNull()) {
            // The condition keeps the message from reading an empty optional when the link was
            // refused as expected.
            QVERIFY2(!parsed, parsed ? qPrintable(parsed->root) : "");
            return;
        }
        // QVERIFY leaves the method on failure, so the comparisons below always have a value to
        // read.
        QVERIFY(parsed);
        QCOMPARE(parsed->root, root);
        QCOMPARE(parsed->code, code);
    }

    void cleanCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");

        QTest::newRow("lower case and edges") << u"  ab-cd-12\n"_s << u"AB-CD-12"_s;
        QTest::newRow("inner spaces and tabs") << u"AB CD\t12"_s << u"ABCD12"_s;
        // No-break space, em space, ideographic space, line separator and CR LF all count as white
        // space.
        QTest::newRow("unicode white space") << u"a\u00A0b\u2003c\u3000d\u2028e\r\nf"_s << u"ABCDEF"_s;
        QTest::newRow("other characters stay") << u"x_y.z/1"_s << u"X_Y.Z/1"_s;
        // Upper-casing can lengthen the code: the single ß becomes SS, so 6 characters turn into
        // 7.
        QTest::newRow("full upper-casing") << u"straße"_s << u"STRASSE"_s;
        // The joiner is invisible, yet it stays: the result is three characters long, not "AB".
        QTest::newRow("zero-width joiner is not white space") << u"a\u200Db"_s << u"A\u200DB"_s;
        QTest::newRow("empty") << QString() << QString();
    }

    void cleanCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, expected);
        QCOMPARE(PairingLink::cleanCode(code), expected);
    }
};

QTEST_GUILESS_MAIN(TestPairingLink)
#include "tst_pairinglink.moc"
