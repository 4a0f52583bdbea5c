#include "model/JsonFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace JsonFiles {

QByteArray pretty(const QJsonDocument &document)
{
    // Qt indents by four spaces. A JSON text written by Qt holds no raw line
    // break inside a string, so every line starts with indentation only and
    // halving the leading spaces gives the usual two-space form.
    const QByteArray indented = document.toJson(QJsonDocument::Indented);
    QByteArray out;
    out.reserve(indented.size());
    qsizetype lineStart = 0;
    while (lineStart < indented.size()) {
        qsizetype lineEnd = indented.indexOf('\n', lineStart);
        if (lineEnd < 0)
            lineEnd = indented.size();
        qsizetype spaces = 0;
        while (lineStart + spaces < lineEnd && indented.at(lineStart + spaces) == ' ')
            ++spaces;
        out.append(spaces / 2, ' ');
        out.append(indented.constData() + lineStart + spaces, lineEnd - lineStart - spaces);
        if (lineEnd < indented.size())
            out.append('\n');
        lineStart = lineEnd + 1;
    }
    if (!out.endsWith('\n'))
        out.append('\n');
    return out;
}

std::optional<QString> writeAtomically(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace JsonFiles
