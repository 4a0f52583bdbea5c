/*
 * Exercises the paired-shop list through its JSON repository, using real files below a temporary
 * folder, and checks where the application's data paths point. Each save or remove reads the
 * stored list, changes it and writes it back whole, so the tests write bytes, call the repository
 * and then inspect both the reloaded list and the file. A file with any invalid entry loads as an
 * empty list. The rest guards against losing data through that rule: unreadable bytes are copied
 * aside before being replaced, and when no copy can be kept, or the new list would not read back,
 * the file stays untouched.
 */
#include "model/AppPaths.h"
#include "model/JsonShopRepository.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <unistd.h>

namespace {

// Builds a complete valid shop, so tests set only what they are about. The key id follows the
// device id, which keeps shops with different ids distinct in both.
PairedShop shop(const QString &deviceId, const QString &label = QStringLiteral("Laptop"))
{
    PairedShop s;
    s.shopRoot = QStringLiteral("https://shop.example/");
    s.product = ShopProduct::vendrix;
    s.host = QStringLiteral("shop.example");
    s.deviceId = deviceId;
    s.keyId = QStringLiteral("kc-") + deviceId;
    s.me = QStringLiteral("anna");
    s.maxInput = 4000;
    s.label = label;
    // Whole seconds in UTC, because the file stores no fractions; with milliseconds a saved and
    // reloaded shop would not compare equal.
    s.pairedAt = QDateTime(QDate(2025, 3, 14), QTime(9, 26, 53), Qt::UTC);
    return s;
}

// Reduces a list to "id:label" strings in stored order. The label tells which of several saves for
// one id survived, and the order shows where it ended up.
QStringList ids(const QList<PairedShop> &shops)
{
    QStringList out;
    for (const PairedShop &s : shops)
        out << s.deviceId + QLatin1Char(':') + s.label;
    return out;
}

// Creates the parent folders first, since the test path lies two levels below the temporary folder
// and init makes neither of them.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A missing file also gives empty bytes, so tests that need a file to be absent check
// QFile::exists.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One valid entry; `replace` swaps one member's text for another.
QByteArray entry(const QByteArray &replace = {}, const QByteArray &with = {})
{
    // Compact on purpose, unlike the repository's own indented output, so a rewrite can be
    // recognised by its layout.
    QByteArray text = R"({"deviceId":"d1","host":"shop.example","keyId":"kc-1","label":"Laptop",)"
                      R"("maxInput":4000,"me":"anna","pairedAt":"2025-03-14T09:26:53Z",)"
                      R"("product":"CorvalaAi","shopRoot":"https://shop.example/"})";
    // QByteArray::replace changes every occurrence and does nothing when there is none, so a
    // pattern has to match exactly one place, such as "53Z" at the end of the pairing time.
    if (!replace.isEmpty())
        text.replace(replace, with);
    return text;
}

} // namespace

class TestShops : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and data row, giving each its own empty folder; the previous
    // one is deleted with its object.
    void init()
    {
        dir_.reset(new QTemporaryDir);
        QVERIFY(dir_->isValid());
        // The two folders in between do not exist yet, so a first save has to create them.
        path_ = dir_->filePath(QStringLiteral("data/CorvalaTessaro/shops.json"));
    }

    void rootFollowsTheDataLocation()
    {
        // The environment belongs to the whole process, so the value is remembered here and put
        // back at the end.
        const QByteArray saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dir_->path().toUtf8());
        QCOMPARE(AppPaths::root(), dir_->path() + QStringLiteral("/CorvalaTessaro"));
        QCOMPARE(AppPaths::shopsFile(), dir_->path() + QStringLiteral("/CorvalaTessaro/shops.json"));
        QCOMPARE(AppPaths::settingsFile(), dir_->path() + QStringLiteral("/CorvalaTessaro/settings.json"));
        QVERIFY(!QFile::exists(AppPaths::root())); // never created here

        // Not cached: a changed location shows at the next call.
        const QString other = dir_->filePath(QStringLiteral("other"));
        qputenv("XDG_DATA_HOME", other.toUtf8());
        QCOMPARE(AppPaths::root(), other + QStringLiteral("/CorvalaTessaro"));

        // Without the variable the location falls back to the usual folder below the home
        // directory.
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(AppPaths::root(), QDir::homePath() + QStringLiteral("/.local/share/CorvalaTessaro"));
        // A null array means the variable was not set at all. In that case it stays unset, which
        // is not the same as setting it to an empty text.
        if (!saved.isNull())
            qputenv("XDG_DATA_HOME", saved);
    }

    void missingFileThenFirstSave()
    {
        JsonShopRepository repo(path_);
        // A missing file is an empty list, not an error, and reading does not create it.
        QVERIFY(repo.load().isEmpty());
        QVERIFY(!QFile::exists(path_));

        // An empty optional means success; a failure carries its reason as text.
        QCOMPARE(repo.save(shop(QStringLiteral("d1"))), std::nullopt);
        QVERIFY(QFile::exists(path_)); // folders created on the way
        QCOMPARE(repo.load(), QList<PairedShop>{shop(QStringLiteral("d1"))});
    }

    // A save that could not write says so (here the data folder is a file).
    void failedSaveReportsItsReason()
    {
        // A plain file stands where a folder would be needed, so the folders for the list cannot
        // be created.
        const QString blocker = dir_->filePath(QStringLiteral("blocked"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        JsonShopRepository repo(blocker + QStringLiteral("/CorvalaTessaro/shops.json"));
        const std::optional<QString> failure = repo.save(shop(QStringLiteral("d1")));
        QVERIFY(failure);
        // The reason must have content, since an empty text would leave the caller nothing to
        // show.
        QVERIFY(!failure->isEmpty());
        QVERIFY(repo.load().isEmpty());
    }

    // Pins the exact bytes: members in alphabetical order, two spaces per level, slashes
    // unescaped, the time in UTC with a Z, and a newline at the end.
    void writtenFormat()
    {
        JsonShopRepository repo(path_);
        PairedShop s = shop(QStringLiteral("d/1"));
        s.pairedAt = s.pairedAt.addMSecs(250); // fractions are not written
        repo.save(s);
        const QByteArray expected =
            "[\n"
            "  {\n"
            "    \"deviceId\": \"d/1\",\n"
            "    \"host\": \"shop.example\",\n"
            "    \"keyId\": \"kc-d/1\",\n"
            "    \"label\": \"Laptop\",\n"
            "    \"maxInput\": 4000,\n"
            "    \"me\": \"anna\",\n"
            "    \"pairedAt\": \"2025-03-14T09:26:53Z\",\n"
            "    \"product\": \"Vendrix\",\n"
            "    \"shopRoot\": \"https://shop.example/\"\n"
            "  }\n"
            "]\n";
        QCOMPARE(readFile(path_), expected);
    }

    void localTimeIsWrittenAsUtc()
    {
        JsonShopRepository repo(path_);
        PairedShop s = shop(QStringLiteral("d1"));
        // The zone is an offset of 7200 seconds, so 11:26:53 local is 09:26:53 in UTC.
        s.pairedAt = QDateTime(QDate(2025, 3, 14), QTime(11, 26, 53), QTimeZone(2 * 3600));
        repo.save(s);
        QVERIFY(readFile(path_).contains("\"pairedAt\": \"2025-03-14T09:26:53Z\""));
        // QDateTime compares instants, so this alone would also pass for a time written with its
        // offset; the text check above pins the form. value(0) gives a default shop for an empty
        // list, so a failed load ends in a mismatch instead of an out-of-range access.
        QCOMPARE(repo.load().value(0).pairedAt, shop(QStringLiteral("d1")).pairedAt);
    }

    void saveReplacesSameDeviceAndAppends()
    {
        JsonShopRepository repo(path_);
        repo.save(shop(QStringLiteral("a")));
        repo.save(shop(QStringLiteral("b")));
        repo.save(shop(QStringLiteral("c")));
        repo.save(shop(QStringLiteral("b"), QStringLiteral("Desk")));
        // The second save of b does not replace it in place: the old entry is dropped and the new
        // one goes to the end, behind c.
        QCOMPARE(ids(repo.load()), (QStringList{"a:Laptop", "c:Laptop", "b:Desk"}));

        // Two stored entries with one id are both replaced by the new one.
        writeFile(path_, "[" + entry() + "," + QByteArray(entry()).replace("d1", "d2") + "," + entry() + "]");
        // Loading does not merge duplicates; both d1 entries come back in file order.
        QCOMPARE(ids(repo.load()), (QStringList{"d1:Laptop", "d2:Laptop", "d1:Laptop"}));
        repo.save(shop(QStringLiteral("d1"), QStringLiteral("New")));
        // One save removes both old d1 entries and appends a single new one, leaving d2 first.
        QCOMPARE(ids(repo.load()), (QStringList{"d2:Laptop", "d1:New"}));
    }

    void removeDropsEveryEntryWithTheId()
    {
        JsonShopRepository repo(path_);
        writeFile(path_, "[" + entry() + "," + QByteArray(entry()).replace("d1", "d2") + "," + entry() + "]");
        repo.remove(QStringLiteral("d1"));
        QCOMPARE(ids(repo.load()), QStringList{"d2:Laptop"});
        repo.remove(QStringLiteral("d2"));
        // Removing the last shop leaves an empty list in the file rather than deleting the file.
        QCOMPARE(readFile(path_), QByteArray("[\n]\n"));
        QVERIFY(repo.load().isEmpty());
    }

    void removeUnknownRewritesTheSameList()
    {
        JsonShopRepository repo(path_);
        writeFile(path_, "[" + entry() + "]"); // compact, as another writer might leave it
        const QList<PairedShop> before = repo.load();
        repo.remove(QStringLiteral("nobody"));
        QCOMPARE(repo.load(), before);
        // The compact input has become the indented form, which proves that the file was rewritten
        // although no entry matched.
        QVERIFY(readFile(path_).startsWith("[\n  {\n    \"deviceId\": \"d1\""));
        // Copies are kept only of files that could not be read, and this one could.
        QVERIFY(!QFile::exists(path_ + QStringLiteral(".unreadable")));
    }

    void readableVariants_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("count");
        QTest::newRow("empty array") << QByteArray("[]") << 0;
        QTest::newRow("unknown keys ignored") << "[" + entry("\"me\"", "\"extra\":[1],\"me\"") + "]" << 1;
        // 11:26:53 at +02:00 is the same instant as 09:26:53Z, so the shared check on the time
        // holds for this row too.
        QTest::newRow("numeric offset") << "[" + entry("09:26:53Z", "11:26:53+02:00") + "]" << 1;
        // A decimal point alone does no harm as long as the number is whole; 4000.5 is refused
        // further down.
        QTest::newRow("maxInput written as 4000.0") << "[" + entry("4000", "4000.0") + "]" << 1;
    }

    void readableVariants()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, count);
        writeFile(path_, file);
        const QList<PairedShop> shops = JsonShopRepository(path_).load();
        // The count is checked first because the loop below tests nothing when the list is empty.
        QCOMPARE(shops.size(), count);
        for (const PairedShop &s : shops) {
            QCOMPARE(s.pairedAt, QDateTime(QDate(2025, 3, 14), QTime(9, 26, 53), Qt::UTC));
            QCOMPARE(s.maxInput, 4000);
            QCOMPARE(s.product, ShopProduct::corvalaAi);
        }
    }

    // Each of these makes the whole file unreadable.
    void unreadable_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("not JSON") << QByteArray("[{\"deviceId\":");
        // A single valid entry is still refused when it is not inside an array.
        QTest::newRow("object at top") << entry();
        QTest::newRow("element not an object") << "[" + entry() + ",\"d2\"]";
        // The pattern includes the leading comma, so what remains is valid JSON and only the
        // missing member can be the cause.
        QTest::newRow("label missing") << "[" + entry(",\"label\":\"Laptop\"", "") + "]";
        QTest::newRow("label null") << "[" + entry("\"Laptop\"", "null") + "]";
        // The good first entry is not returned either. A list without the bad one would look
        // complete, and the next save would drop that shop for good.
        QTest::newRow("one bad entry of two") << "[" + entry() + "," + entry("\"anna\"", "7") + "]";
        QTest::newRow("maxInput as string") << "[" + entry("4000", "\"4000\"") + "]";
        QTest::newRow("maxInput fractional") << "[" + entry("4000", "4000.5") + "]";
        QTest::newRow("unknown product") << "[" + entry("CorvalaAi", "Other") + "]";
        QTest::newRow("pairedAt with fractions") << "[" + entry("53Z", "53.120Z") + "]";
        // Without a zone the text does not name one instant, so it is refused rather than taken as
        // local time or UTC.
        QTest::newRow("pairedAt without zone") << "[" + entry("53Z", "53") + "]";
        QTest::newRow("pairedAt as number") << "[" + entry("\"2025-03-14T09:26:53Z\"", "1741944413") + "]";
        // Gives 30 February, which fits the pattern of a date but is no day of the calendar.
        QTest::newRow("pairedAt impossible date") << "[" + entry("03-14", "02-30") + "]";
    }

    void unreadable()
    {
        QFETCH(QByteArray, file);
        writeFile(path_, file);
        JsonShopRepository repo(path_);
        QVERIFY(repo.load().isEmpty());
        QCOMPARE(readFile(path_), file); // reading never rewrites
    }

    // Replacing an unreadable file keeps its bytes beside it, so the shops
    // in it can still be recovered by hand.
    void replacingUnreadableKeepsItsBytes_data()
    {
        QTest::addColumn<bool>("viaRemove");
        QTest::newRow("save") << false;
        QTest::newRow("remove") << true;
    }

    void replacingUnreadableKeepsItsBytes()
    {
        QFETCH(bool, viaRemove);
        // The first entry is valid and the second lacks its label, so the copy must hold the
        // readable shop as well as the bad one.
        const QByteArray broken = "[" + entry() + "," + entry(",\"label\":\"Laptop\"", "") + "]";
        writeFile(path_, broken);
        JsonShopRepository repo(path_);

        if (viaRemove) {
            // The unreadable file counts as an empty list, so even a remove replaces it, and the
            // valid d1 entry lives on only in the copy.
            repo.remove(QStringLiteral("d1"));
            QVERIFY(repo.load().isEmpty());
            QCOMPARE(readFile(path_), QByteArray("[\n]\n"));
        } else {
            repo.save(shop(QStringLiteral("new")));
            QCOMPARE(ids(repo.load()), QStringList{"new:Laptop"});
        }
        const QString kept = path_ + QStringLiteral(".unreadable");
        // The copy must equal the old file byte for byte, not a re-encoded version of it.
        QCOMPARE(readFile(kept), broken);

        // Once the file reads again, later changes keep nothing more.
        repo.save(shop(QStringLiteral("more")));
        QCOMPARE(readFile(kept), broken);
        QVERIFY(!QFile::exists(kept + QStringLiteral(".1")));
    }

    // Different broken contents get successive names: the plain ".unreadable", then ".1", then
    // ".2". The bytes stored a second time take no new name, so four broken files leave three
    // copies.
    void earlierKeptCopyIsNeverOverwritten()
    {
        JsonShopRepository repo(path_);
        const QString kept = path_ + QStringLiteral(".unreadable");

        writeFile(path_, "first broken");
        repo.save(shop(QStringLiteral("a")));
        writeFile(path_, "second broken");
        repo.save(shop(QStringLiteral("b")));
        writeFile(path_, "first broken"); // the same bytes again: already kept
        repo.remove(QStringLiteral("b"));
        writeFile(path_, "third broken");
        // No shop has this id, yet the call still replaces the broken file and therefore has to
        // keep a copy first.
        repo.remove(QStringLiteral("c"));

        QCOMPARE(readFile(kept), QByteArray("first broken"));
        QCOMPARE(readFile(kept + QStringLiteral(".1")), QByteArray("second broken"));
        QCOMPARE(readFile(kept + QStringLiteral(".2")), QByteArray("third broken"));
        // A ".3" would mean that the repeated bytes had been stored twice.
        QVERIFY(!QFile::exists(kept + QStringLiteral(".3")));
        QCOMPARE(readFile(path_), QByteArray("[\n]\n"));
    }

    // A file of zero bytes is not valid JSON either, but it holds nothing to recover, so it is
    // replaced without a copy.
    void emptyFileNeedsNoCopy()
    {
        writeFile(path_, "");
        JsonShopRepository repo(path_);
        repo.save(shop(QStringLiteral("a")));
        QCOMPARE(repo.load().size(), 1);
        QVERIFY(!QFile::exists(path_ + QStringLiteral(".unreadable")));
    }

    void unreadableStaysWhenNoCopyCanBeKept()
    {
        writeFile(path_, "broken");
        // Every name of the series is taken by something that cannot hold
        // the copy: here, the first is a folder and so are the next ones.
        const QString kept = path_ + QStringLiteral(".unreadable");
        QVERIFY(QDir().mkpath(kept));
        // Together with the plain name this blocks ".1" to ".999", a thousand names in all, after
        // which the repository must give up instead of searching on.
        for (int n = 1; n < 1000; ++n)
            QVERIFY(QDir().mkpath(kept + QLatin1Char('.') + QString::number(n)));

        JsonShopRepository repo(path_);
        repo.save(shop(QStringLiteral("a")));
        repo.remove(QStringLiteral("a"));
        // The copy has to succeed before the file is replaced. With no place for it, both the save
        // and the remove leave the original bytes alone.
        QCOMPARE(readFile(path_), QByteArray("broken"));
    }

    // A file that fails to open (here a link to itself) may open the next
    // time: it is neither kept aside nor replaced, and the save says so.
    void fileThatFailsToOpenIsLeftAsItIs()
    {
        const QString folder = QFileInfo(path_).path();
        QVERIFY(QDir().mkpath(folder));
        // The target is relative to the link's own folder, so the link points to itself and every
        // attempt to open it fails.
        QCOMPARE(::symlink("shops.json", QFile::encodeName(path_).constData()), 0);
        JsonShopRepository repo(path_);
        QVERIFY(repo.load().isEmpty());
        // The optional must hold a value here, meaning the save reports a failure.
        QVERIFY(repo.save(shop(QStringLiteral("a"))));
        repo.remove(QStringLiteral("a"));
        // The link must still be there; a write that swapped a new file into its place would have
        // removed it.
        QCOMPARE(QFileInfo(path_).symLinkTarget(), path_);
        // Links that lead nowhere are listed only with the System flag, and Hidden brings in names
        // starting with a dot, so a leftover temporary file or copy would show up.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("shops.json")});
    }

    // A pairing time is read only when its UTC time lies in the years 0001 to
    // 9999, the years the written form holds: a file the reader accepts is
    // one that the next save writes and reads back.
    void pairedAtRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QDateTime>("utc");
        // Builds the expected instant directly in UTC, so the rows do not depend on the parsing
        // they test.
        const auto utc = [](int y, int mo, int d, int h, int mi, int s) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
        };
        QTest::newRow("last second of 9999") << QByteArray("9999-12-31T23:59:59Z") << true
                                             << utc(9999, 12, 31, 23, 59, 59);
        QTest::newRow("first second of 0001") << QByteArray("0001-01-01T00:00:00Z") << true
                                              << utc(1, 1, 1, 0, 0, 0);
        // 23:30 at one hour behind UTC is 00:30 on 1 January 10000. The written year has four
        // digits in range, but the instant does not.
        QTest::newRow("9999 at -01:00 is 10000 in UTC") << QByteArray("9999-12-31T23:30:00-01:00") << false
                                                        << QDateTime();
        // 00:30 less one hour is 23:30 on the day before 0001 begins.
        QTest::newRow("0001 at +01:00 is year 0 in UTC") << QByteArray("0001-01-01T00:30:00+01:00") << false
                                                         << QDateTime();
        // 23:30 less 14 hours is 09:30 on the same day, so a large offset by itself is no reason
        // to refuse.
        QTest::newRow("9999 at +14:00 stays in 9999") << QByteArray("9999-12-31T23:30:00+14:00") << true
                                                      << utc(9999, 12, 31, 9, 30, 0);
        // 10:00 plus 14 hours is exactly midnight, the first second of the year 10000 and so the
        // first one out of range.
        QTest::newRow("9999 at -14:00 passes 9999") << QByteArray("9999-12-31T10:00:00-14:00") << false
                                                    << QDateTime();
        QTest::newRow("0001 at -14:00 stays in 0001") << QByteArray("0001-01-01T00:30:00-14:00") << true
                                                      << utc(1, 1, 1, 14, 30, 0);
        // 13:59:59 less 14 hours is 23:59:59 on the day before, one second too early.
        QTest::newRow("0001 at +14:00 falls before 0001") << QByteArray("0001-01-01T13:59:59+14:00") << false
                                                          << QDateTime();
        QTest::newRow("ordinary time at +14:00") << QByteArray("2025-03-14T23:26:53+14:00") << true
                                                 << utc(2025, 3, 14, 9, 26, 53);
    }

    void pairedAtRoundTrip()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, readable);
        QFETCH(QDateTime, utc);
        const QByteArray file = "[" + entry("2025-03-14T09:26:53Z", stored) + "]";
        writeFile(path_, file);
        JsonShopRepository repo(path_);
        const QList<PairedShop> first = repo.load();
        QCOMPARE(first.size(), readable ? 1 : 0);
        // A refused row ends here; its utc column holds only an invalid placeholder date.
        if (!readable)
            return;
        QCOMPARE(first.first().pairedAt, utc);

        // What was read is written and reads back equal, beside a new shop.
        QCOMPARE(repo.save(shop(QStringLiteral("d2"))), std::nullopt);
        const QList<PairedShop> again = repo.load();
        // The entry that was read stays first and the new shop is appended behind it, so the old
        // time has gone through a full write and read.
        QCOMPARE(again.size(), 2);
        QCOMPARE(again.first(), first.first());
        QCOMPARE(again.first().pairedAt.toUTC().toString(Qt::ISODate).toLatin1(),
                 utc.toString(Qt::ISODate).toLatin1());
    }

    // A shop whose pairing time the reader would refuse is not written: the
    // file keeps the shops it held, and the save says why.
    void saveNeverWritesAListThatWouldNotReadBack_data()
    {
        QTest::addColumn<QDateTime>("pairedAt");
        // 23:30 at an offset of minus 3600 seconds falls at 00:30 in the year 10000, so the range
        // has to be checked after conversion to UTC.
        QTest::newRow("10000 in UTC") << QDateTime(QDate(9999, 12, 31), QTime(23, 30), QTimeZone(-3600));
        QTest::newRow("year 0 in UTC") << QDateTime(QDate(1, 1, 1), QTime(0, 30), QTimeZone(3600));
        QTest::newRow("far future") << QDateTime(QDate(12000, 1, 1), QTime(0, 0), Qt::UTC);
        QTest::newRow("before the era") << QDateTime(QDate(-5, 6, 1), QTime(0, 0), Qt::UTC);
    }

    void saveNeverWritesAListThatWouldNotReadBack()
    {
        QFETCH(QDateTime, pairedAt);
        JsonShopRepository repo(path_);
        // Stores a good shop first, so there is a file whose content can be seen to survive.
        QCOMPARE(repo.save(shop(QStringLiteral("a"))), std::nullopt);
        const QByteArray before = readFile(path_);
        PairedShop late = shop(QStringLiteral("b"));
        late.pairedAt = pairedAt;
        const std::optional<QString> error = repo.save(late);
        QVERIFY(error.has_value());
        QVERIFY(!error->isEmpty());
        // The whole save is refused, not just the one entry, and the file is not even rewritten
        // with the same list.
        QCOMPARE(readFile(path_), before);
        QCOMPARE(ids(repo.load()), QStringList{QStringLiteral("a:Laptop")});
    }

    void shopThatCannotBeEncodedLeavesTheFile()
    {
        JsonShopRepository repo(path_);
        repo.save(shop(QStringLiteral("a")));
        const QByteArray before = readFile(path_);
        PairedShop bad = shop(QStringLiteral("b"));
        // A default-constructed QDateTime is invalid and has no text form, so there is nothing
        // that could be written for it.
        bad.pairedAt = QDateTime();
        repo.save(bad);
        QCOMPARE(readFile(path_), before);
    }

    // Neither save nor remove may throw or touch the file that stands in the way of the folder.
    void failedWriteIsIgnored()
    {
        const QString blocker = dir_->filePath(QStringLiteral("blocker"));
        writeFile(blocker, "x");
        JsonShopRepository repo(blocker + QStringLiteral("/shops.json"));
        repo.save(shop(QStringLiteral("a")));
        repo.remove(QStringLiteral("a"));
        QVERIFY(repo.load().isEmpty());
        QCOMPARE(readFile(blocker), QByteArray("x"));
    }

private:
    // Owns the folder of the current test; destroying it removes the files from disk.
    std::unique_ptr<QTemporaryDir> dir_;
    QString path_;
};

// Needs only QCoreApplication, so no display is required. The moc output follows because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestShops)
#include "tst_shops.moc"
