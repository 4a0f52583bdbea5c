/*
 * Table-driven Qt tests that pin down how JSON turns into response records and how request records
 * turn into JSON bytes. On the decoding side a row names a record type, gives raw JSON and holds
 * the expected record in a QVariant; decode() picks the template instance by that name, and
 * checkDecoding() parses, decodes and compares. An invalid QVariant means that decoding has to
 * fail as a whole. On the encoding side the rows build a QJsonObject with toJson(), and encode()
 * compares its compact form byte for byte. Rows share no state beyond the expected values built in
 * their own block.
 */
#include "api/ActionWire.h"
#include "api/HistoryWire.h"
#include "api/InboxWire.h"
#include "api/JsonRead.h"
#include "api/PairingWire.h"
#include "api/ThreadWire.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

// The expected column holds different record types in one QVariant, so they go in with fromValue()
// and come out with value<T>(). The declarations stand at global scope and ahead of the first such
// use, as the macro requires.
Q_DECLARE_METATYPE(InfoResponse)
Q_DECLARE_METATYPE(PairResponse)
Q_DECLARE_METATYPE(InboxResponse)
Q_DECLARE_METATYPE(ThreadResponse)
Q_DECLARE_METATYPE(HistoryResponse)
Q_DECLARE_METATYPE(ReplyResponse)
Q_DECLARE_METATYPE(OkResponse)

namespace {

// Turns row text into the QJsonValue that fromJson() takes. QJsonDocument yields a null document
// for anything it can't parse, so malformed JSON ends up as a string too. A row meant to fail on
// its structure therefore needs well-formed JSON, or it would fail merely for being text.
QJsonValue parse(const QByteArray &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    if (document.isObject())
        return document.object();
    if (document.isArray())
        return document.array();
    return QJsonValue(QString::fromUtf8(text)); // a bare value stands in as a string
}

// T needs a static fromJson() whose result converts to std::optional<T>, and an operator==. The
// QVERIFY2 macros return from this helper only, not from its caller, so code placed after a call
// would still run when a check fails.
template <class T>
void checkDecoding(const QByteArray &text, const QVariant &expected)
{
    const std::optional<T> decoded = T::fromJson(parse(text));
    // An invalid QVariant is the mark for "must fail"; a default-constructed record is a valid one
    // and means "decodes to defaults".
    if (!expected.isValid()) {
        QVERIFY2(!decoded, "decoded although it should fail");
        return;
    }
    // Has to come before the comparison: on failure the macro returns, so the empty optional is
    // never dereferenced. value<T>() gives a default T if the row stored another type, so the
    // record name and the type of the expected value must agree.
    QVERIFY2(decoded, "failed to decode");
    QVERIFY2(*decoded == expected.value<T>(), "decoded record differs");
}

// An item with only its id set. Comparing against it also checks that the other fields stay at
// their defaults.
InboxItem item(qint64 id)
{
    InboxItem result;
    result.id = id;
    return result;
}

} // namespace

// Qt Test runs the private slots and pairs a test with its table by name: decode_data() feeds
// decode(), encode_data() feeds encode(). Renaming one means renaming the other. As the class is
// defined in a .cpp file, its moc output is included at the end.
class TestWire : public QObject {
    Q_OBJECT

private slots:
    void decode_data()
    {
        // Rows stream their cells in this column order and with exactly these types, which is why
        // the JSON literals are wrapped in QByteArray and the records in QVariant.
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QVariant>("expected"); // invalid: decoding fails
        const QVariant fails;

        // --- inbox: lenient single values, strict lists
        {
            InboxResponse inbox;
            inbox.ok = true;
            // A wrongly typed single value costs only itself: "7" as text leaves id at 0, and the
            // item stays in the list.
            inbox.requests = QList<InboxItem>{item(0)};
            QTest::newRow("inbox: id as text is 0") << u"inbox"_s << QByteArray(R"({"ok":true,"requests":[{"id":"7"}]})")
                                                    << QVariant::fromValue(inbox);
        }
        // A list is strict where a field is not. An object is not taken as a list of one, and a
        // single bad element, even after a good one, fails the whole response.
        QTest::newRow("inbox: requests object") << u"inbox"_s << QByteArray(R"({"ok":true,"requests":{"id":1}})") << fails;
        QTest::newRow("inbox: requests element number") << u"inbox"_s << QByteArray(R"({"ok":true,"requests":[1]})") << fails;
        QTest::newRow("inbox: active element null") << u"inbox"_s << QByteArray(R"({"ok":true,"active":[{"id":1},null]})") << fails;
        QTest::newRow("inbox: top-level array") << u"inbox"_s << QByteArray(R"([{"ok":true}])") << fails;
        QTest::newRow("inbox: top-level text") << u"inbox"_s << QByteArray("x") << fails;
        // No key is mandatory, not even ok: a missing one leaves the default.
        QTest::newRow("inbox: empty object") << u"inbox"_s << QByteArray("{}") << QVariant::fromValue(InboxResponse{});
        {
            InboxItem full;
            full.id = 12;
            full.since = u"2024-05-01 10:00:00"_s;
            full.preview = u"Dzień dobry"_s;
            full.contact = u"ola@example.com"_s;
            full.handler = std::nullopt; // a number is not a text
            full.mine = false;           // "true" as text is not a Bool
            full.waiting = true;
            full.status = u"human"_s;
            InboxResponse inbox;
            inbox.ok = true;
            inbox.me = u"ola"_s;
            inbox.requests = QList<InboxItem>{};
            // The second item has "contact":null, which must give the same result as leaving the
            // key out. The first also carries an unknown key, which is ignored.
            inbox.active = QList<InboxItem>{full, item(13)};
            QTest::newRow("inbox: mixed fields")
                << u"inbox"_s
                << QByteArray(R"({"ok":true,"me":"ola","requests":[],"active":[{"id":12,"since":"2024-05-01 10:00:00",)"
                              R"("preview":"Dzień dobry","contact":"ola@example.com","handler":5,"mine":"true",)"
                              R"("waiting":true,"status":"human","unknown":{}},{"id":13,"contact":null}]})")
                << QVariant::fromValue(inbox);
        }
        {
            InboxResponse inbox;
            inbox.ok = true;
            // Null counts as absent for a list, so this decodes, unlike the object or the bad
            // elements above.
            QTest::newRow("inbox: null lists") << u"inbox"_s << QByteArray(R"({"ok":true,"requests":null,"active":null})")
                                               << QVariant::fromValue(inbox);
        }

        // --- integers follow the JSON library: integral values only, within 64 bits
        const auto idRow = [](const char *name, const QByteArray &number, qint64 id) {
            // ok is left out of both the JSON and the expected record, so these rows differ in the
            // id alone. The number is pasted in as raw text to keep its exact spelling, such as
            // 1e3 or 2.0.
            InboxResponse inbox;
            inbox.requests = QList<InboxItem>{item(id)};
            QTest::newRow(name) << u"inbox"_s << (R"({"requests":[{"id":)" + number + "}]}") << QVariant::fromValue(inbox);
        };
        idRow("int: fraction", "1.5", 0);
        idRow("int: integral fraction", "2.0", 2);
        idRow("int: exponent", "1e3", 1000);
        // This is 2^63, one more than the largest qint64. It becomes 0 rather than being clamped
        // or wrapped; the next two rows hold the limits that still fit.
        idRow("int: beyond 64 bits", "9223372036854775808", 0);
        idRow("int: largest", "9223372036854775807", std::numeric_limits<qint64>::max());
        idRow("int: smallest", "-9223372036854775808", std::numeric_limits<qint64>::min());
        // 2^53 + 1 has no exact double: a detour through double would give 9007199254740992 and
        // fail this row.
        idRow("int: above 2^53 exact", "9007199254740993", 9007199254740993LL);
        idRow("int: bool", "true", 0);
        idRow("int: object", "{}", 0);

        // --- thread: the customer card is the one nested record that may fail quietly
        {
            ThreadResponse thread;
            thread.ok = true;
            thread.id = 5;
            thread.messages = QList<ChatMessage>{};
            // The expected thread has no customer set: the text "x" drops the card, while id and
            // messages survive.
            QTest::newRow("thread: customer text") << u"thread"_s << QByteArray(R"({"ok":true,"id":5,"customer":"x","messages":[]})")
                                                   << QVariant::fromValue(thread);
        }
        {
            ThreadResponse thread;
            thread.ok = true;
            thread.id = 5;
            // The valid label "A" is lost as well, because a broken list inside the card discards
            // the whole card. In the next row the failure starts deeper, at the element 1 in rows,
            // and still stops at the card instead of failing the thread. All three rows in this
            // block expect the same record.
            QTest::newRow("thread: customer sections broken")
                << u"thread"_s << QByteArray(R"({"ok":true,"id":5,"customer":{"label":"A","sections":"x"}})")
                << QVariant::fromValue(thread);
            QTest::newRow("thread: customer rows broken")
                << u"thread"_s << QByteArray(R"({"ok":true,"id":5,"customer":{"label":"A","sections":[{"rows":[1]}]}})")
                << QVariant::fromValue(thread);
            QTest::newRow("thread: messages null") << u"thread"_s << QByteArray(R"({"ok":true,"id":5,"messages":null})")
                                                   << QVariant::fromValue(thread);
        }
        {
            ThreadResponse thread;
            thread.ok = true;
            thread.id = 9;
            thread.status = u"human"_s;
            thread.handler = u"Ola"_s;
            thread.mine = true;
            thread.preview = u"p"_s;
            CustomerCard card;
            card.label = u"Jan"_s;
            // The second row's key is the number 1, so its k stays empty while v keeps "x". The
            // section with "rows":null equals a default section.
            card.sections = QList<CustomerSection>{
                CustomerSection{u"Zamówienia"_s, QList<CustomerRow>{{u"nr"_s, u"17"_s}, {QString(), u"x"_s}}},
                CustomerSection{},
            };
            thread.customer = card;
            thread.messages = QList<ChatMessage>{
                ChatMessage{1, u"assistant"_s, u"**hi**"_s, u"2024-05-01"_s, u"Bot"_s},
                ChatMessage{2, QString(), QString(), QString(), QString()},
            };
            QTest::newRow("thread: full")
                << u"thread"_s
                << QByteArray(R"({"ok":true,"id":9,"status":"human","handler":"Ola","mine":true,"preview":"p",)"
                              R"("customer":{"label":"Jan","sections":[{"title":"Zamówienia","rows":[{"k":"nr","v":"17"},)"
                              R"({"k":1,"v":"x"}]},{"rows":null}]},)"
                              R"("messages":[{"id":1,"role":"assistant","text":"**hi**","date":"2024-05-01","author":"Bot"},)"
                              R"({"id":2,"text":null}]})")
                << QVariant::fromValue(thread);
        }
        {
            ThreadResponse thread;
            // An empty object still produces a card with default contents, in contrast to the text
            // value above, which produces none.
            thread.customer = CustomerCard{};
            QTest::newRow("thread: empty customer object") << u"thread"_s << QByteArray(R"({"customer":{}})")
                                                           << QVariant::fromValue(thread);
        }
        // Messages get no such leniency: one element that isn't an object fails the thread.
        QTest::newRow("thread: message not an object") << u"thread"_s << QByteArray(R"({"ok":true,"messages":[{"id":1},"x"]})") << fails;
        QTest::newRow("thread: messages object") << u"thread"_s << QByteArray(R"({"ok":true,"messages":{"id":1}})") << fails;
        QTest::newRow("thread: status number") << u"thread"_s << QByteArray(R"({"status":3,"handler":null})")
                                               << QVariant::fromValue(ThreadResponse{});

        // --- history: contact is a text, messages a count
        {
            HistoryResponse history;
            history.ok = true;
            history.threads = QList<HistoryThread>{};
            // The cursor sent as text "12" is not converted; nextBefore keeps its default.
            QTest::newRow("history: next_before text") << u"history"_s << QByteArray(R"({"ok":true,"threads":[],"next_before":"12"})")
                                                       << QVariant::fromValue(history);
        }
        {
            // The initialisers are positional, so a change in the member order of HistoryThread
            // has to be followed here. The last two are contact, empty because the JSON has null,
            // and the count 4.
            HistoryThread closed{3, u"a"_s, u"b"_s, u"closed"_s, u"Ola"_s, true, u"p"_s, QString(), 4};
            HistoryResponse history;
            history.ok = true;
            history.me = u"ola"_s;
            // The second thread sends "messages":[1,2]. The count is not taken from the array's
            // length, so the result equals a default thread.
            history.threads = QList<HistoryThread>{closed, HistoryThread{}};
            history.nextBefore = 3;
            QTest::newRow("history: page")
                << u"history"_s
                << QByteArray(R"({"ok":true,"me":"ola","next_before":3,"threads":[{"id":3,"since":"a","updated":"b",)"
                              R"("status":"closed","handler":"Ola","mine":true,"preview":"p","contact":null,"messages":4},)"
                              R"({"messages":[1,2]}]})")
                << QVariant::fromValue(history);
        }
        QTest::newRow("history: threads text") << u"history"_s << QByteArray(R"({"ok":true,"threads":"x"})") << fails;

        // --- pairing and the small answers
        QTest::newRow("pair: full")
            << u"pair"_s
            << QByteArray(R"({"ok":true,"device_id":"dev-1","product":"vendrix","host":"h","me":"ola","max_input":2000})")
            << QVariant::fromValue(PairResponse{true, u"dev-1"_s, u"vendrix"_s, u"h"_s, u"ola"_s, 2000});
        // Only the snake_case key is read, so deviceId leaves the field empty, and max_input as
        // text gives 0. Neither makes the decoding fail.
        QTest::newRow("pair: camel-case key ignored") << u"pair"_s << QByteArray(R"({"ok":true,"deviceId":"d","max_input":"2000"})")
                                                     << QVariant::fromValue(PairResponse{true, {}, {}, {}, {}, 0});
        // The number 1 does not count as true for ok, yet it is a valid integer for v.
        QTest::newRow("info: ok as number") << u"info"_s << QByteArray(R"({"ok":1,"v":1,"product":"vendrix","name":"S","host":"h"})")
                                            << QVariant::fromValue(InfoResponse{false, 1, u"vendrix"_s, u"S"_s, u"h"_s});
        QTest::newRow("info: v fraction") << u"info"_s << QByteArray(R"({"ok":true,"v":1.5})")
                                          << QVariant::fromValue(InfoResponse{true, 0, {}, {}, {}});
        QTest::newRow("reply: id") << u"reply"_s << QByteArray(R"({"ok":true,"id":9})") << QVariant::fromValue(ReplyResponse{true, 9});
        // Null leaves ok false but the record still decodes; the array two rows down fails because
        // the top level has to be an object.
        QTest::newRow("ok: null") << u"ok"_s << QByteArray(R"({"ok":null})") << QVariant::fromValue(OkResponse{false});
        QTest::newRow("ok: true") << u"ok"_s << QByteArray(R"({"ok":true})") << QVariant::fromValue(OkResponse{true});
        QTest::newRow("ok: array") << u"ok"_s << QByteArray(R"([true])") << fails;
    }

    void decode()
    {
        QFETCH(QString, record);
        QFETCH(QByteArray, json);
        QFETCH(QVariant, expected);
        // The name selects the template instance at run time. A misspelt name reaches QFAIL, so
        // such a row can't pass unnoticed.
        if (record == u"inbox")
            checkDecoding<InboxResponse>(json, expected);
        else if (record == u"thread")
            checkDecoding<ThreadResponse>(json, expected);
        else if (record == u"history")
            checkDecoding<HistoryResponse>(json, expected);
        else if (record == u"pair")
            checkDecoding<PairResponse>(json, expected);
        else if (record == u"info")
            checkDecoding<InfoResponse>(json, expected);
        else if (record == u"reply")
            checkDecoding<ReplyResponse>(json, expected);
        else if (record == u"ok")
            checkDecoding<OkResponse>(json, expected);
        else
            QFAIL("unknown record");
    }

    // The expected bytes list keys in sorted order, because QJsonObject keeps them sorted whatever
    // order toJson() inserts them in. For a reply that is client_id, id, text.
    void encode_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("take") << TakeRequest{42, false}.toJson() << QByteArray(R"({"force":false,"id":42})");
        QTest::newRow("take forced") << TakeRequest{3, true}.toJson() << QByteArray(R"({"force":true,"id":3})");
        QTest::newRow("id") << IdRequest{3}.toJson() << QByteArray(R"({"id":3})");
        // The digits must come out in full, neither rounded to ...992 nor written with an
        // exponent.
        QTest::newRow("id beyond 2^53") << IdRequest{9007199254740993LL}.toJson() << QByteArray(R"({"id":9007199254740993})");
        QTest::newRow("id negative") << IdRequest{-1}.toJson() << QByteArray(R"({"id":-1})");
        // The slash in a/b is expected as it is, without a backslash.
        QTest::newRow("reply") << ReplyRequest{5, u"a/b"_s, u"c1"_s}.toJson()
                               << QByteArray(R"({"client_id":"c1","id":5,"text":"a/b"})");
        QTest::newRow("reply escapes") << ReplyRequest{1, u"\"q\" \\ \n\t\x01 zażółć ✓"_s, QString()}.toJson()
                                       << QByteArray("{\"client_id\":\"\",\"id\":1,\"text\":\"\\\"q\\\" \\\\ \\n\\t\\u0001 "
                                                     "za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 \xE2\x9C\x93\"}");
        // The request holds real line breaks. In the raw string literal \n is a backslash and an
        // n, which is the escaped form expected in the output.
        QTest::newRow("pair")
            << PairRequest{u"AB-12"_s, u"-----BEGIN PUBLIC KEY-----\nMFk+/w==\n-----END PUBLIC KEY-----\n"_s, u"Mac Oli"_s,
                           u"macos"_s, u"1.1.0"_s}
                   .toJson()
            << QByteArray(R"({"app_version":"1.1.0","code":"AB-12","label":"Mac Oli","platform":"macos",)"
                          R"("public_key_pem":"-----BEGIN PUBLIC KEY-----\nMFk+/w==\n-----END PUBLIC KEY-----\n"})");
        // Empty fields are still sent: all five keys appear with empty strings.
        QTest::newRow("pair empty fields") << PairRequest{}.toJson()
                                           << QByteArray(R"({"app_version":"","code":"","label":"","platform":"","public_key_pem":""})");
        QTest::newRow("empty body") << EmptyBody{}.toJson() << QByteArray("{}");
    }

    void encode()
    {
        QFETCH(QJsonObject, body);
        QFETCH(QByteArray, bytes);
        // Compares bytes, not parsed JSON, so spacing, key order and escaping are all part of the
        // check.
        QCOMPARE(json::encodeCompact(body), bytes);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestWire)
#include "tst_wire.moc"
