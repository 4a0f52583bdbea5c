/*
 * Finds texts by key in one JSON table per language, loaded on first need and cached, and holds
 * the current language code and locale. All of it lives in one State object with two locks, one
 * for the tables and their folder, the other for the code and locale. t() copies the code under
 * the second lock and releases it before taking the first, so the two are never held together.
 * Languages are chosen through resolve(), which checks tags against the list in languages(), while
 * the setters store what they are given.
 */
#include "model/Loc.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QReadWriteLock>

namespace {

QString english()
{
    return QStringLiteral("en");
}

// Process-wide state, built on first use so that lookups from other static
// initialisers are safe.
struct State {
    // Guards tables and folder. A table is loaded while the lock is held, so
    // concurrent first lookups read each resource once.
    QMutex tablesLock;
    QHash<QString, QHash<QString, QString>> tables;
    QString folder = QStringLiteral(":/loc");

    // current and locale are written on the main thread but read from any
    // thread; replacing a QString while another thread copies it is a data
    // race, so they sit behind a reader-writer lock.
    QReadWriteLock currentLock;
    // The two starting values belong together: en_GB is the locale that languages() lists for en.
    QString current = english();
    QLocale locale{QStringLiteral("en_GB")};
};

State& state()
{
    // A local static is built once, at the first call, even when several threads arrive together.
    static State instance;
    return instance;
}

// Reads one table; anything but an object of strings is an empty table.
QHash<QString, QString> load(const QString& folder, const QString& code)
{
    QFile file(folder + QStringLiteral("/loc.") + code + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    const QJsonObject object = document.object();
    QHash<QString, QString> result;
    result.reserve(object.size());
    for (auto it = object.begin(); it != object.end(); ++it) {
        // One value that is not a string discards the whole table, including the entries already
        // inserted, and lookups in that language then fall through to English.
        if (!it.value().isString())
            return {};
        result.insert(it.key(), it.value().toString());
    }
    return result;
}

// Caller holds the tables lock.
const QHash<QString, QString>& cachedTable(State& s, const QString& code)
{
    // An empty table is cached like a full one, so a failed load is not repeated. The returned
    // reference points into the hash: use it under the lock and before the next call, since
    // inserting another language may move the entries.
    auto found = s.tables.constFind(code);
    if (found == s.tables.constEnd())
        found = s.tables.insert(code, load(s.folder, code));
    return *found;
}

} // namespace

const QList<Loc::Language>& Loc::languages()
{
    // Codes must be two lower-case letters, because resolve() compares only the first two
    // characters of a tag, lower-cased.
    static const QList<Language> list{
        {QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("en_GB")},
        {QStringLiteral("pl"), QStringLiteral("Polski"), QStringLiteral("pl_PL")},
        {QStringLiteral("de"), QStringLiteral("Deutsch"), QStringLiteral("de_DE")},
        {QStringLiteral("fr"), QString::fromUtf8("Français"), QStringLiteral("fr_FR")},
        {QStringLiteral("es"), QString::fromUtf8("Español"), QStringLiteral("es_ES")},
        {QStringLiteral("it"), QStringLiteral("Italiano"), QStringLiteral("it_IT")},
        {QStringLiteral("pt"), QString::fromUtf8("Português"), QStringLiteral("pt_PT")},
        {QStringLiteral("cs"), QString::fromUtf8("Čeština"), QStringLiteral("cs_CZ")},
        {QStringLiteral("sk"), QString::fromUtf8("Slovenčina"), QStringLiteral("sk_SK")},
        {QStringLiteral("uk"), QString::fromUtf8("Українська"), QStringLiteral("uk_UA")},
        {QStringLiteral("ru"), QString::fromUtf8("Русский"), QStringLiteral("ru_RU")},
    };
    return list;
}

QHash<QString, QString> Loc::table(const QString& code)
{
    State& s = state();
    QMutexLocker locker(&s.tablesLock);
    // The return value is made before the lock is released, so the caller's copy stays valid after
    // resetForTesting().
    return cachedTable(s, code);
}

QString Loc::t(const QString& key)
{
    const QString code = current();
    State& s = state();
    QMutexLocker locker(&s.tablesLock);
    // A key that only the English table holds misses in the first round and is found in the
    // second. An empty text counts as found and is returned without trying English.
    for (const QString& language : {code, english()}) {
        const auto& table = cachedTable(s, language);
        auto text = table.constFind(key);
        if (text != table.constEnd())
            return *text;
    }
    return key;
}

bool Loc::supported(const QString& code)
{
    if (code.isEmpty())
        return false;
    for (const Language& language : languages()) {
        if (language.code == code)
            return true;
    }
    return false;
}

QString Loc::resolve(const QStringList& preferredLanguages)
{
    // The order of the tags decides, not the menu order: sv-SE, de-DE, en-GB gives de.
    for (const QString& tag : preferredLanguages) {
        const QString prefix = tag.left(2).toLower();
        if (supported(prefix))
            return prefix;
    }
    return english();
}

QString Loc::resolveSystem()
{
    return resolve(QLocale::system().uiLanguages());
}

QString Loc::localeId(const QString& code)
{
    for (const Language& language : languages()) {
        if (language.code == code)
            return language.localeId;
    }
    return QStringLiteral("en_GB");
}

QString Loc::current()
{
    State& s = state();
    QReadLocker locker(&s.currentLock);
    return s.current;
}

// The code is not checked against languages(). One without a table gets an empty one, so t()
// answers from English. Texts already handed out do not change; callers must look them up again.
void Loc::setCurrent(const QString& code)
{
    State& s = state();
    QWriteLocker locker(&s.currentLock);
    s.current = code;
}

QLocale Loc::locale()
{
    State& s = state();
    QReadLocker locker(&s.currentLock);
    return s.locale;
}

void Loc::setLocale(const QLocale& locale)
{
    State& s = state();
    QWriteLocker locker(&s.currentLock);
    s.locale = locale;
}

QString Loc::fill(QString text, const QStringList& arguments)
{
    // Later arguments also act on text that earlier ones put in: "{0} {1}" with the arguments
    // "{1}" and "x" becomes "{1} {1}" and then "x x".
    for (qsizetype i = 0; i < arguments.size(); ++i)
        text.replace(QLatin1Char('{') + QString::number(i) + QLatin1Char('}'), arguments.at(i));
    return text;
}

void Loc::resetForTesting(const QString& folder)
{
    State& s = state();
    // Clearing the tables and changing the folder happen under one lock, so no lookup in between
    // can cache a table from the old folder. The current language and locale stay as they are.
    QMutexLocker locker(&s.tablesLock);
    s.tables.clear();
    s.folder = folder;
}
