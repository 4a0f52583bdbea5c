#pragma once

#include <QString>
#include <QStringView>

// The three ways the program trims text, each named once. None of them
// touches anything but the two ends.
namespace TextTrim {

// Spaces (U+0020) and tabs only: what the forms check before they accept a
// typed address, code or title.
QStringView spacesAndTabs(QStringView text);
QString spacesAndTabs(const QString &text);

// Tab and the Unicode space separators (category Zs, which holds U+0020 and
// U+00A0); line breaks are kept.
QStringView separators(QStringView text);
QString separators(const QString &text);

// All white space, line breaks included (QChar::isSpace).
QStringView whitespace(QStringView text);
QString whitespace(const QString &text);

} // namespace TextTrim
