#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Character references and escapes of the inline Markdown reader.
namespace MarkdownEscapes {

struct Reference {
    char32_t cp;  // the character meant; U+FFFD for a code point that cannot be
    int length;   // code units of the reference, from "&" to ";"
};

// The character reference starting at `i` (which holds "&"): decimal or
// hexadecimal, or one of amp, lt, gt, quot, apos and nbsp.
std::optional<Reference> reference(QStringView s, int i);

// A link target as written, with backslash escapes and references read.
QString decodeTarget(QStringView s);

// Appends `cp` as one or two UTF-16 code units.
void appendCodePoint(QString &out, char32_t cp);

} // namespace MarkdownEscapes
