/*
 * Builds the monospaced font and picks heading sizes for message text.
 */
#include "ui/kit/markdown/MarkdownTheme.h"

#include <QFontDatabase>

QFont Theme::Markdown::mono(int pixelSize)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setStyleHint(QFont::Monospace);
    f.setPixelSize(pixelSize);
    f.setWeight(QFont::Normal);
    f.setItalic(false);
    return Theme::withEmoji(f);
}

int Theme::Markdown::headingSize(int level)
{
    // Levels outside 1 to 6 stay in bounds: 0 gives 17, 9 gives 14.
    return headingSizes[level <= 1 ? 0 : level == 2 ? 1 : 2];
}
