// The block reader over any message text: carriage returns split lines like
// line feeds, every block keeps to its kind's ranges, paragraph lines are
// input lines as typed, and the plain form (for width estimates) never grows
// a paragraph.
#include "FuzzInput.h"

#include "markdown/MarkdownParser.h"

#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzzText(data, size);
    const QList<MarkdownBlock> blocks = MarkdownParser::parse(text);

    QString unified = text;
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    FUZZ_CHECK(MarkdownParser::parse(unified) == blocks);
    // Only line breaks, tabs and space separators: nothing to show.
    bool blank = true;
    for (QChar c : text)
        blank = blank && (c == u'\n' || c == u'\r' || c == u'\t' || c.category() == QChar::Separator_Space);
    if (blank)
        FUZZ_CHECK(blocks.isEmpty());

    const QStringList lines = unified.split(QLatin1Char('\n'));
    const QSet<QString> inputLines(lines.cbegin(), lines.cend());
    using Kind = MarkdownBlock::Kind;
    for (const MarkdownBlock &block : blocks) {
        switch (block.kind) {
        case Kind::paragraph:
            FUZZ_CHECK(!block.text.isEmpty());
            for (const QString &line : block.text.split(QLatin1Char('\n')))
                FUZZ_CHECK(inputLines.contains(line));
            FUZZ_CHECK(MarkdownParser::plainText(block).size() <= block.text.size());
            break;
        case Kind::heading:
            FUZZ_CHECK(block.level >= 1 && block.level <= 6);
            break;
        case Kind::listItem:
            FUZZ_CHECK(block.indent >= 0 && block.indent <= 3);
            FUZZ_CHECK(block.marker == QString(QChar(0x2022))
                       || (block.marker.size() >= 2 && block.marker.endsWith(QLatin1Char('.'))));
            FUZZ_CHECK(MarkdownParser::plainText(block).startsWith(QString(2 * block.indent, u' ') + block.marker
                                                                   + QLatin1Char(' ')));
            break;
        case Kind::code:
            for (const QString &line : block.text.split(QLatin1Char('\n')))
                FUZZ_CHECK(block.text.isEmpty() || inputLines.contains(line));
            FUZZ_CHECK(MarkdownParser::plainText(block) == block.text);
            break;
        case Kind::quote:
            break;
        case Kind::rule:
            FUZZ_CHECK(block.text.isEmpty());
            FUZZ_CHECK(MarkdownParser::plainText(block).isEmpty());
            break;
        }
    }
    return 0;
}
