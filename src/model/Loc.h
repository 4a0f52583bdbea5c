#pragma once

#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <concepts>
#include <type_traits>

// Localised texts. Every user-visible text is looked up by a key
// ("main.tab_history") in the table of the current interface language, then
// in the English table, and finally shown as the key itself.
//
// Tables are the resources ":/loc/loc.<code>.json": one flat JSON object of
// key to text. Each is read at most once per process (under a lock, so any
// thread may look up texts) and kept; a missing or broken table acts as an
// empty one. Texts may hold placeholders "{0}", "{1}", ... which the lookup
// leaves alone; use fill() or the t(key, args...) overload to fill them.
namespace Loc {

struct Language {
    QString code;       // "pl"
    QString nativeName; // "Polski", shown as it is in menus
    QString localeId;   // "pl_PL"
};

// The eleven interface languages in menu order: en, pl, de, fr, es, it, pt,
// cs, sk, uk, ru.
const QList<Language>& languages();

// The text of a key: current language, else English, else the key itself.
// Callable from any thread.
QString t(const QString& key);

// The table of one language, loaded on first use and cached for the life of
// the process (also when empty: a missing resource is not looked for again).
QHash<QString, QString> table(const QString& code);

// True exactly when the code is one of the eleven codes (case-sensitive);
// false for a null or empty code.
bool supported(const QString& code);

// The language chosen from the system's preferred languages
// (QLocale::system().uiLanguages()); "en" when none is supported.
QString resolveSystem();

// The rule behind resolveSystem() for a given list of language tags, in the
// user's order: the first tag whose first two characters, lower-cased, are a
// supported code wins ("pt-BR" gives "pt", "zh-Hans" is passed over); "en"
// when none does.
QString resolve(const QStringList& preferredLanguages);

// Locale identifier of a code ("pl" gives "pl_PL"); "en_GB" for any other code.
QString localeId(const QString& code);

// Code of the current interface language, initially "en". Written by the
// model on the main thread; readable from any thread.
QString current();
void setCurrent(const QString& code);

// Locale for date and number formatting of the current language, initially
// en_GB. Written by the model together with current():
//   Loc::setCurrent(code); Loc::setLocale(QLocale(Loc::localeId(code)));
QLocale locale();
void setLocale(const QLocale& locale);

// Replaces every "{i}" in the text by the i-th argument (counted from zero),
// the arguments applied one after the other; placeholders without an argument
// stay.
QString fill(QString text, const QStringList& arguments);

// The plain text form of a placeholder argument: a number in decimal, a text
// as it is.
inline QString argumentText(const QString& text) { return text; }
inline QString argumentText(QStringView text) { return text.toString(); }
inline QString argumentText(const char* text) { return QString::fromUtf8(text); }
inline QString argumentText(QChar c) { return QString(c); }
template <typename N>
    requires(std::is_arithmetic_v<N> && !std::same_as<N, bool> && !std::same_as<N, char>)
QString argumentText(N number)
{
    return QString::number(number);
}

template <typename... Args>
QString fill(const QString& text, const Args&... arguments)
{
    return fill(text, QStringList{argumentText(arguments)...});
}

// t(key) with its placeholders filled: Loc::t("list.count", 3).
template <typename First, typename... Rest>
QString t(const QString& key, const First& first, const Rest&... rest)
{
    return fill(t(key), QStringList{argumentText(first), argumentText(rest)...});
}

// Test seam: forgets every cached table and reads tables from the folder
// given ("<folder>/loc.<code>.json") from now on; the default is the
// compiled-in resources.
void resetForTesting(const QString& folder = QStringLiteral(":/loc"));

} // namespace Loc
