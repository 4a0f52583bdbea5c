/*
 * Writes or removes the desktop entry file that starts the program at login. The constructor
 * settles the config folder and program path once, and the other methods build on those two
 * values. To switch on, setEnabled() creates the folder, then hands the text from entryText() to
 * the atomic writer; to switch off, it deletes the file at the same path. Both directions report
 * an absent value for success and an error text otherwise.
 */
#include "platform/XdgAutostart.h"

#include "model/JsonFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

namespace {
const QString entryName = QStringLiteral(TESSARO_APP_ID ".desktop");
}

XdgAutostart::XdgAutostart(QString configHome, QString program)
    : configHome_(std::move(configHome)), program_(std::move(program))
{
    if (configHome_.isEmpty())
        configHome_ = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // applicationFilePath() needs the application object, so with an empty `program` construct
    // this only after QCoreApplication exists.
    if (program_.isEmpty())
        program_ = QCoreApplication::applicationFilePath();
}

QString XdgAutostart::entryPath() const
{
    return configHome_ + QStringLiteral("/autostart/") + entryName;
}

// Escapes in two passes whose order matters: the second must see the backslashes added by the
// first. For example, a$b becomes a\$b and then a\\$b, while a single backslash ends up as four.
QString XdgAutostart::execArgument(const QString &argument)
{
    // Inside double quotes, `"`, backquote, `$` and backslash take a
    // backslash; a literal `%` is doubled (field codes). Then the value as a
    // whole is written as a string value, which doubles every backslash and
    // spells control characters as escapes.
    QString quoted;
    for (QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    // The enclosing quotes are added outside both passes, so they stay bare and delimit the
    // argument.
    QString value = QStringLiteral("\"");
    for (QChar c : quoted) {
        switch (c.unicode()) {
        case '\\': value += QStringLiteral("\\\\"); break;
        case '\n': value += QStringLiteral("\\n"); break;
        case '\t': value += QStringLiteral("\\t"); break;
        case '\r': value += QStringLiteral("\\r"); break;
        default: value += c;
        }
    }
    value += QLatin1Char('"');
    return value;
}

QByteArray XdgAutostart::entryText(const QString &program)
{
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Name=Corvala Tessaro\n");
    // The switch stays outside the quoted program path, so a launcher reads it as a separate
    // argument.
    text += QStringLiteral("Exec=") + execArgument(program) + QStringLiteral(" --tray\n");
    text += QStringLiteral("Icon=" TESSARO_APP_ID "\n");
    text += QStringLiteral("Terminal=false\n");
    return text.toUtf8();
}

std::optional<QString> XdgAutostart::setEnabled(bool on)
{
    const QString path = entryPath();
    if (!on) {
        QFile entry(path);
        // exists() follows links and is false for a dangling one, so the link test is needed for
        // that entry to be removed too.
        if (!entry.exists() && !QFileInfo(path).isSymLink())
            return std::nullopt;
        if (!entry.remove())
            return entry.errorString();
        return std::nullopt;
    }

    const QString folder = QFileInfo(path).path();
    std::error_code failure;
    // Folders that already exist are no failure here, and the error_code overload reports problems
    // without throwing.
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), failure);
    if (failure) // the system's own text, in the user's language
        return folder + QStringLiteral(": ") + QString::fromLocal8Bit(failure.message());
    return JsonFiles::writeAtomically(path, entryText(program_));
}
