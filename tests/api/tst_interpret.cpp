/*
 * Checks how StaffApi::interpret turns an HTTP status and a body into either a decoded record or a
 * StaffError. Rows name the record type as text, readAs picks the matching template instance and
 * hands a thrown error back as a value, and the slots then compare its fields. Nearly all rows are
 * repeated for the three modes, because the mode changes only the fallback kind and the meaning of
 * a 401. Judging goes in stages, which the rows pin through the message: redirect, JSON object,
 * status, shape, "ok", and last the checks special to the info record.
 */
#include "api/StaffApi.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Makes the enums usable as column types for addColumn and QFETCH. The macro has to stand at
// global scope, hence its place before the unnamed namespace.
Q_DECLARE_METATYPE(StaffApi::Mode)
Q_DECLARE_METATYPE(StaffErrorKind)

namespace {

using Mode = StaffApi::Mode;
using Kind = StaffErrorKind;

// The loops below cover just what is listed here, so a new mode has to be added by hand.
constexpr Mode allModes[] = {Mode::staff, Mode::pairing, Mode::discovery};

const char *modeName(Mode mode)
{
    switch (mode) {
    case Mode::staff: return "staff";
    case Mode::pairing: return "pairing";
    case Mode::discovery: return "discovery";
    }
    // Reached only by a value outside the enumerators. The switch has no default label, so a
    // compiler can warn when a new mode is not handled.
    return "?";
}

// States the expected rule separately from StaffApi::defaultKind. Were that function used for the
// expectations, a mistake in it would shift both sides and go unnoticed.
Kind defaultKindOf(Mode mode)
{
    return mode == Mode::discovery ? Kind::notAnApp : Kind::unavailable;
}

// Runs the reader for the named record; the error, or none on success.
std::optional<StaffError> readAs(const QString &record, int status, const QByteArray &body, Mode mode)
{
    // A template argument must be known at compile time, so the text is matched by hand; a name
    // other than "info" or "inbox" is read as OkResponse. The decoded record is dropped, and an
    // exception of another type passes through to Qt Test.
    try {
        if (record == u"info")
            StaffApi::interpret<InfoResponse>(status, body, mode);
        else if (record == u"inbox")
            StaffApi::interpret<InboxResponse>(status, body, mode);
        else
            StaffApi::interpret<OkResponse>(status, body, mode);
    } catch (const StaffError &error) {
        return error;
    }
    return std::nullopt;
}

} // namespace

class TestInterpret : public QObject {
    Q_OBJECT

private slots:
    void failures_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("handler");        // "-" for none
        QTest::addColumn<QString>("conflictStatus"); // "-" for none

        const QByteArray html = "<html><body>Forbidden</body></html>";
        // Adds one row and puts the mode into its tag, so that the same case in three modes stays
        // distinguishable in the output. The last two arguments default to "-", since only
        // conflicts carry them.
        const auto row = [](const QString &name, const QString &record, int status, const QByteArray &body, Mode mode,
                            Kind kind, const QString &message, const QString &handler = u"-"_s,
                            const QString &conflictStatus = u"-"_s) {
            const QByteArray tag = (name + u" / "_s + QLatin1StringView(modeName(mode))).toUtf8();
            QTest::newRow(tag.constData()) << record << status << body << mode << kind << message << handler << conflictStatus;
        };

        for (Mode mode : allModes) {
            // Is unavailable for staff and pairing, and notAnApp for discovery.
            const Kind fallback = defaultKindOf(mode);

            // Redirects are refused before the body is even parsed, in every mode.
            row(u"301 json"_s, u"ok"_s, 301, R"({"ok":true})", mode, Kind::unavailable, u"przekierowanie"_s);
            // An empty body would otherwise give the message about missing JSON, so this row shows
            // that the status is judged first.
            row(u"302 empty"_s, u"ok"_s, 302, {}, mode, Kind::unavailable, u"przekierowanie"_s);
            // 399 is the upper end of the redirect range. The kind is unavailable even in
            // discovery, where the fallback would be notAnApp.
            row(u"399 html"_s, u"info"_s, 399, html, mode, Kind::unavailable, u"przekierowanie"_s);

            // Statuses with their own kind, whatever the mode (401 aside).
            row(u"400"_s, u"ok"_s, 400, R"({"error":"bad field"})", mode, Kind::invalid, u"bad field"_s);
            row(u"404 text"_s, u"ok"_s, 404, R"({"error":"no such thread"})", mode, Kind::notFound, u"no such thread"_s);
            // Without a usable "error" text the message becomes the name of the kind.
            row(u"404 empty object"_s, u"ok"_s, 404, "{}", mode, Kind::notFound, u"notFound"_s);
            // "error" counts only when it is a string. A number, null or an object is treated as
            // missing and doesn't change the kind.
            row(u"404 numeric error"_s, u"ok"_s, 404, R"({"error":5})", mode, Kind::notFound, u"notFound"_s);
            row(u"404 null error"_s, u"ok"_s, 404, R"({"error":null})", mode, Kind::notFound, u"notFound"_s);
            row(u"404 object error"_s, u"ok"_s, 404, R"({"error":{}})", mode, Kind::notFound, u"notFound"_s);
            row(u"409 full"_s, u"ok"_s, 409, R"({"error":"taken","handler":"Ola","status":"human"})", mode,
                Kind::conflict, u"taken"_s, u"Ola"_s, u"human"_s);
            // The fields of a conflict are read one by one: the numeric handler is dropped while
            // the status "closed" is kept.
            row(u"409 numeric handler"_s, u"ok"_s, 409, R"({"handler":7,"status":"closed"})", mode, Kind::conflict,
                u"conflict"_s, u"-"_s, u"closed"_s);
            row(u"429"_s, u"inbox"_s, 429, R"({"error":"slow down"})", mode, Kind::rateLimited, u"slow down"_s);

            // Every other status falls to the mode's default kind.
            for (int status : {0, 100, 199, 403, 418, 500, 503, 600}) {
                // Each of these statuses gets two rows: an object supplies its own message, while
                // a page of HTML gives the fixed one. The kind is the fallback both times.
                const QString name = QString::number(status);
                row(name + u" json"_s, u"ok"_s, status, R"({"error":"down"})", mode, fallback, u"down"_s);
                row(name + u" html"_s, u"ok"_s, status, html, mode, fallback, u"odpowiedź nie jest JSON"_s);
            }
            // "ok" is not consulted outside the success range: it is false here, yet the message
            // is the name of the kind and not "ok=false".
            row(u"500 no error key"_s, u"ok"_s, 500, R"({"ok":false})", mode, fallback, staffErrorKindName(fallback));

            // A status that has its own kind still needs an object to be classified by it.
            for (int status : {400, 401, 404, 409, 429}) {
                const QString name = QString::number(status);
                // So a 404 that comes with an HTML page is unavailable in staff mode, not
                // notFound.
                row(name + u" html"_s, u"ok"_s, status, html, mode, fallback, u"odpowiedź nie jest JSON"_s);
                row(name + u" empty body"_s, u"ok"_s, status, {}, mode, fallback, u"odpowiedź nie jest JSON"_s);
                // The array is not searched for the error object inside it; only an object at the
                // top level counts.
                row(name + u" array"_s, u"ok"_s, status, R"([{"error":"x"}])", mode, fallback, u"odpowiedź nie jest JSON"_s);
            }

            // Success statuses: bodies that are no JSON object.
            for (const QByteArray &body : {QByteArray(), QByteArray("  "), QByteArray("[]"), QByteArray("5"),
                                           QByteArray("\"ok\""), QByteArray("true"), QByteArray("null"),
                                           QByteArray("{\"ok\":true"), QByteArray("{\"ok\":true} trailing")}) {
                // The body is part of the tag, which keeps these rows apart. The last two, one cut
                // short and one with text after the object, show that the whole body must be a
                // single JSON document.
                row(u"200 body "_s + QString::fromUtf8(body), u"ok"_s, 200, body, mode, fallback,
                    u"odpowiedź nie jest JSON"_s);
            }
            // A missing "ok" counts as false, and so does the text "yes" in the next row. Neither
            // is reported as a wrong shape, unlike a wrong type in the lists further down.
            row(u"200 empty object"_s, u"ok"_s, 200, "{}", mode, fallback, u"ok=false"_s);
            row(u"200 ok as text"_s, u"ok"_s, 200, R"({"ok":"yes"})", mode, fallback, u"ok=false"_s);
            row(u"299 ok false"_s, u"ok"_s, 299, R"({"ok":false})", mode, fallback, u"ok=false"_s);
            row(u"200 requests text"_s, u"inbox"_s, 200, R"({"ok":true,"requests":"x"})", mode, fallback,
                u"zły kształt JSON"_s);
            // The elements are checked as well as the list: a number where an object belongs
            // spoils the whole answer.
            row(u"200 requests element"_s, u"inbox"_s, 200, R"({"ok":true,"requests":[1]})", mode, fallback,
                u"zły kształt JSON"_s);
            // The shape is checked before "ok".
            row(u"200 broken and not ok"_s, u"inbox"_s, 200, R"({"ok":false,"active":{}})", mode, fallback,
                u"zły kształt JSON"_s);
            // Version 2 would fail the info checks too, but the message is "ok=false", so "ok" is
            // looked at before them.
            row(u"200 info not ok"_s, u"info"_s, 200, R"({"v":2})", mode, fallback, u"ok=false"_s);

            // Info answers that fail their own checks are "not this module" in every mode.
            row(u"info v2"_s, u"info"_s, 200, R"({"ok":true,"v":2,"product":"corvalaai","name":"Shop","host":"h"})",
                mode, Kind::notAnApp, u"nieznany produkt"_s);
            // The version has to be a JSON number; the text "1" does not match.
            row(u"info v as text"_s, u"info"_s, 200, R"({"ok":true,"v":"1","product":"vendrix","host":"h"})", mode,
                Kind::notAnApp, u"nieznany produkt"_s);
            // The product is compared exactly with the lower-case wire names, so the spelling of
            // the stored raw value is refused.
            row(u"info product case"_s, u"info"_s, 200, R"({"ok":true,"v":1,"product":"CorvalaAi","host":"h"})",
                mode, Kind::notAnApp, u"nieznany produkt"_s);
            row(u"info unknown product"_s, u"info"_s, 200, R"({"ok":true,"v":1,"product":"other","host":"h"})",
                mode, Kind::notAnApp, u"nieznany produkt"_s);
            row(u"info empty host"_s, u"info"_s, 200, R"({"ok":true,"v":1,"product":"vendrix","host":""})", mode,
                Kind::notAnApp, u"nieznany produkt"_s);
            // A missing host is treated like the empty one in the row before.
            row(u"info host missing"_s, u"info"_s, 200, R"({"ok":true,"v":1,"product":"vendrix"})", mode,
                Kind::notAnApp, u"nieznany produkt"_s);
        }

        // 401 is the one status whose kind depends on the mode, so it stays outside the loop:
        // unauthorized for staff, pairRejected while pairing and notAnApp in discovery.
        row(u"401"_s, u"ok"_s, 401, R"({"error":"bad device"})", Mode::staff, Kind::unauthorized, u"bad device"_s);
        row(u"401"_s, u"ok"_s, 401, R"({"error":"bad code"})", Mode::pairing, Kind::pairRejected, u"bad code"_s);
        row(u"401"_s, u"info"_s, 401, R"({"error":"no"})", Mode::discovery, Kind::notAnApp, u"no"_s);
        row(u"401 no message"_s, u"ok"_s, 401, "{}", Mode::staff, Kind::unauthorized, u"unauthorized"_s);
        row(u"401 no message"_s, u"ok"_s, 401, "{}", Mode::pairing, Kind::pairRejected, u"pairRejected"_s);
        row(u"401 no message"_s, u"ok"_s, 401, "{}", Mode::discovery, Kind::notAnApp, u"notAnApp"_s);
    }

    void failures()
    {
        QFETCH(QString, record);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(Mode, mode);
        QFETCH(Kind, kind);
        QFETCH(QString, message);
        QFETCH(QString, handler);
        QFETCH(QString, conflictStatus);

        const std::optional<StaffError> error = readAs(record, status, body, mode);
        // Has to come first, since the lines below dereference the optional.
        QVERIFY2(error, "the answer was accepted");
        QCOMPARE(error->kind, kind);
        // The status is carried unchanged, also for a 200 whose body was refused.
        QCOMPARE(error->httpStatus, status);
        QCOMPARE(error->message, message);
        // what() must give the same message as UTF-8, which matters here because some messages
        // contain Polish letters.
        QCOMPARE(QString::fromUtf8(error->what()), message);
        // "-" becomes nullopt, so a field that was not sent is told apart from one that is merely
        // empty.
        QCOMPARE(error->handler, handler == u"-" ? std::nullopt : std::optional(handler));
        QCOMPARE(error->conflictStatus, conflictStatus == u"-" ? std::nullopt : std::optional(conflictStatus));
    }

    void successes_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("ok 200") << u"ok"_s << 200 << QByteArray(R"({"ok":true})");
        // Keys that the record does not know are ignored.
        QTest::newRow("ok 201 with unknown keys") << u"ok"_s << 201 << QByteArray(R"({"ok":true,"extra":[1,2]})");
        QTest::newRow("ok 299 padded") << u"ok"_s << 299 << QByteArray(" \n{\"ok\":true}\n");
        // Both lists may be missing from an inbox; that is no error of shape.
        QTest::newRow("inbox without lists") << u"inbox"_s << 200 << QByteArray(R"({"ok":true,"me":"ola"})");
        QTest::newRow("info corvalaai") << u"info"_s << 200
                                        << QByteArray(R"({"ok":true,"v":1,"product":"corvalaai","name":"S","host":"h"})");
        // Has no "name", unlike the row before, and is still accepted.
        QTest::newRow("info vendrix") << u"info"_s << 200 << QByteArray(R"({"ok":true,"v":1,"product":"vendrix","host":"h"})");
    }

    void successes()
    {
        QFETCH(QString, record);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        // A good answer must be accepted in every mode, as the mode matters only for errors.
        for (Mode mode : allModes) {
            const std::optional<StaffError> error = readAs(record, status, body, mode);
            // The message may be read only when there is an error, hence the conditional:
            // dereferencing an empty optional is undefined.
            QVERIFY2(!error, error ? qPrintable(error->message) : "");
        }
    }

    // readAs throws the record away, so this slot calls interpret directly and looks at the
    // decoded values.
    void decodedRecordIsReturned()
    {
        const InboxResponse inbox = StaffApi::interpret<InboxResponse>(
            200, R"({"ok":true,"me":"ola","requests":[{"id":3,"status":"human"}]})", Mode::staff);
        QCOMPARE(inbox.me, u"ola"_s);
        QVERIFY(inbox.requests);
        QCOMPARE(inbox.requests->size(), 1);
        QCOMPARE(inbox.requests->front().id, 3);
        QCOMPARE(inbox.requests->front().status, std::optional(u"human"_s));
        // A list that is missing from the body stays nullopt and does not become an empty list.
        QCOMPARE(inbox.active, std::nullopt);

        const InfoResponse info = StaffApi::interpret<InfoResponse>(
            200, R"({"ok":true,"v":1,"product":"vendrix","name":"Sklep","host":"sklep.example"})", Mode::discovery);
        // Compares the whole record at once; the initialisers follow its field order, so inserting
        // a field there means changing this line.
        QCOMPARE(info, (InfoResponse{true, 1, u"vendrix"_s, u"Sklep"_s, u"sklep.example"_s}));
    }

    void defaultKindAndProducts()
    {
        QCOMPARE(StaffApi::defaultKind(Mode::staff), Kind::unavailable);
        QCOMPARE(StaffApi::defaultKind(Mode::pairing), Kind::unavailable);
        QCOMPARE(StaffApi::defaultKind(Mode::discovery), Kind::notAnApp);
        // The order of the names is compared as well as their spelling.
        QCOMPARE(StaffApi::knownProducts, (QStringList{u"corvalaai"_s, u"vendrix"_s}));
    }
};

QTEST_GUILESS_MAIN(TestInterpret)
#include "tst_interpret.moc"
