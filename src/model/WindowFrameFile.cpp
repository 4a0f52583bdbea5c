/*
 * Converts a window frame to and from one INI line and moves it through JsonFiles. write encodes
 * the frame and replaces the file; read loads the bytes and decodes them. Escaping turns control
 * and non-ASCII bytes into ASCII text, so a value never contains a raw line break and decode can
 * split the text into lines first. The two escape functions share one letter table and must stay
 * in step.
 */
#include "model/WindowFrameFile.h"

#include "model/JsonFiles.h"
#include "model/ModelLog.h"

#include <QList>

#include <algorithm>
#include <iterator>

namespace WindowFrameFile {

namespace {

const QByteArray kKey = QByteArrayLiteral("geometry");
const QByteArray kOpen = QByteArrayLiteral("@ByteArray(");
const QByteArray kClose = QByteArrayLiteral(")");

// The bytes QSettings writes as a backslash and a letter, for both ways.
struct LetterEscape {
    char byte;
    char letter;
};
constexpr LetterEscape kLetterEscapes[] = {
    {'\a', 'a'}, {'\b', 'b'}, {'\f', 'f'}, {'\n', 'n'}, {'\r', 'r'}, {'\t', 't'}, {'\v', 'v'},
};

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// c must already have passed isHexDigit; another character would give a meaningless number.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

// A value as QSettings escapes a byte array: control and non-ASCII bytes as
// escapes, a hexadecimal digit right after a numeric escape escaped too (so
// the escape does not swallow it), the whole in quotes when it holds a
// separator.
QByteArray escaped(const QByteArray &value)
{
    QByteArray out;
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    for (const char c : value) {
        // char may be signed; the unsigned copy makes 0xff compare as 255 and print as ff.
        const auto u = static_cast<unsigned char>(c);
        if (c == ';' || c == ',' || c == '=')
            needsQuotes = true;
        if (escapeNextIfDigit && isHexDigit(c)) {
            // The flag stays set, since this is a numeric escape too: bytes 01 'a' 'g' become
            // \x1\x61g, whereas \x1a would be read back as one byte.
            out += "\\x" + QByteArray::number(u, 16);
            continue;
        }
        escapeNextIfDigit = false;
        if (const auto named = std::ranges::find(kLetterEscapes, c, &LetterEscape::byte);
            named != std::end(kLetterEscapes)) {
            out += '\\';
            out += named->letter;
        } else if (c == '\0') {
            // The reader takes \0 as the start of an octal number, so a digit '1' after it is
            // written \x31.
            out += "\\0";
            escapeNextIfDigit = true;
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u <= 0x1f || u >= 0x7f) {
            out += "\\x" + QByteArray::number(u, 16);
            escapeNextIfDigit = true;
        } else {
            out += c;
        }
    }
    // Outside quotes a comma would make the reader see a list, and outer spaces would be trimmed
    // away.
    if (needsQuotes || out.startsWith(' ') || out.endsWith(' '))
        out = '"' + out + '"';
    return out;
}

// The reverse of escaped() for one value; none for anything that is not one
// byte string (a list, a character beyond one byte, a broken escape).
std::optional<QByteArray> unescaped(const QByteArray &raw)
{
    const QByteArray text = raw.trimmed();
    QByteArray out;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size();) {
        const char c = text.at(i++);
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (c == ',' && !quoted)
            return std::nullopt; // a list, not one value
        if (static_cast<unsigned char>(c) >= 0x80)
            return std::nullopt; // a byte array's bytes beyond ASCII are always escaped
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i >= text.size())
            return std::nullopt;
        // The character after a backslash is consumed here, so an escaped quote does not toggle
        // quoted.
        const char e = text.at(i++);
        if (const auto named = std::ranges::find(kLetterEscapes, e, &LetterEscape::letter);
            named != std::end(kLetterEscapes)) {
            out += named->byte;
        } else if (e == 'x') {
            if (i >= text.size() || !isHexDigit(text.at(i)))
                return std::nullopt;
            int value = 0;
            // The limit is checked after each digit, so value cannot overflow: \x100 goes 1, 16,
            // 256 and is refused.
            while (i < text.size() && isHexDigit(text.at(i))) {
                value = value * 16 + hexValue(text.at(i++));
                if (value > 0xff)
                    return std::nullopt;
            }
            out += static_cast<char>(value);
        } else if (e >= '0' && e <= '7') {
            // Octal: \101 goes 1, 8, 65 and yields 'A'. A digit 8 or 9 ends the number.
            int value = e - '0';
            while (i < text.size() && text.at(i) >= '0' && text.at(i) <= '7') {
                value = value * 8 + (text.at(i++) - '0');
                if (value > 0xff)
                    return std::nullopt;
            }
            out += static_cast<char>(value);
        } else {
            out += e; // \" \' \? \\ and anything else stand for themselves
        }
    }
    if (quoted)
        return std::nullopt;
    return out;
}

} // namespace

QByteArray encode(const QString &group, const QByteArray &frame)
{
    // The wrapper is escaped together with the frame, so any quotes enclose the whole value.
    return '[' + group.toUtf8() + "]\n" + kKey + '=' + escaped(kOpen + frame + kClose) + '\n';
}

std::optional<QByteArray> decode(const QByteArray &text, const QString &group)
{
    const QByteArray header = '[' + group.toUtf8() + ']';
    bool inGroup = false;
    for (const QByteArray &rawLine : text.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            inGroup = line == header;
            continue;
        }
        // The first equals sign ends the key; later ones belong to the value.
        const qsizetype equals = line.indexOf('=');
        if (!inGroup || equals < 0 || line.left(equals).trimmed() != kKey)
            continue;
        // The first geometry entry of the group decides: a malformed one ends the search instead
        // of letting a later one answer.
        const std::optional<QByteArray> value = unescaped(line.mid(equals + 1));
        if (!value || !value->startsWith(kOpen) || !value->endsWith(kClose))
            return std::nullopt;
        // For "@ByteArray(ab)" this keeps 14 - 11 - 1 = 2 bytes; an empty frame comes back as an
        // empty array, not as none.
        return value->mid(kOpen.size(), value->size() - kOpen.size() - kClose.size());
    }
    return std::nullopt;
}

std::optional<QByteArray> read(const QString &path, const QString &group)
{
    const JsonFiles::LocalFile file = JsonFiles::read(path);
    if (!file.bytes) {
        if (file.exists)
            qCWarning(lcModel) << "window frame file cannot be read:" << file.reason;
        return std::nullopt;
    }
    return decode(*file.bytes, group);
}

std::optional<QString> write(const QString &path, const QString &group, const QByteArray &frame)
{
    return JsonFiles::writeAtomically(path, encode(group, frame));
}

} // namespace WindowFrameFile
