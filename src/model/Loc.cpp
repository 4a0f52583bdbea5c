#include "model/Loc.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QReadWriteLock>

namespace {

const QString english = QStringLiteral("en");

// Guards the cached tables and the folder they are read from. A table is
// loaded while the lock is held so that concurrent first lookups read each
// resource once.
QMutex& tablesLock()
{
    static QMutex lock;
    return lock;
}
QHash<QString, QHash<QString, QString>> tables;
QString tableFolder = QStringLiteral(":/loc");

// current and locale are written on the main thread but read from any
// thread; a QString or QLocale being replaced while another thread copies it
// is not safe, so they sit behind a reader-writer lock.
QReadWriteLock& currentLock()
{
    static QReadWriteLock lock;
    return lock;
}
QString currentCode = english;
QLocale currentLocale{QStringLiteral("en_GB")};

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
        if (!it.value().isString())
            return {};
        result.insert(it.key(), it.value().toString());
    }
    return result;
}

} // namespace

const QList<Loc::Language>& Loc::languages()
{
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
    QMutexLocker locker(&tablesLock());
    auto found = tables.constFind(code);
    if (found != tables.constEnd())
        return *found;
    return *tables.insert(code, load(tableFolder, code));
}

QString Loc::t(const QString& key)
{
    const QString code = current();
    QMutexLocker locker(&tablesLock());
    for (const QString& language : {code, english}) {
        auto found = tables.constFind(language);
        if (found == tables.constEnd())
            found = tables.insert(language, load(tableFolder, language));
        auto text = found->constFind(key);
        if (text != found->constEnd())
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
    for (const QString& tag : preferredLanguages) {
        const QString prefix = tag.left(2).toLower();
        if (supported(prefix))
            return prefix;
    }
    return english;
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
    QReadLocker locker(&currentLock());
    return currentCode;
}

void Loc::setCurrent(const QString& code)
{
    QWriteLocker locker(&currentLock());
    currentCode = code;
}

QLocale Loc::locale()
{
    QReadLocker locker(&currentLock());
    return currentLocale;
}

void Loc::setLocale(const QLocale& locale)
{
    QWriteLocker locker(&currentLock());
    currentLocale = locale;
}

QString Loc::fill(QString text, const QStringList& arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i)
        text.replace(QLatin1Char('{') + QString::number(i) + QLatin1Char('}'), arguments.at(i));
    return text;
}

void Loc::resetForTesting(const QString& folder)
{
    QMutexLocker locker(&tablesLock());
    tables.clear();
    tableFolder = folder;
}
