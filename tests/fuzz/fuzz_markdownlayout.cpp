// Message text laid out, painted and hit-tested as a bubble does it, and the
// bubble's width estimate: heights are finite, hit tests give positions and
// links of the text itself, and the estimate stays within the bubble and is
// the same from the layout as from the text.
//
// Input: a width byte and a selector byte, then the message text.
#include "FuzzInput.h"

#include "markdown/LinkFilter.h"
#include "ui/kit/markdown/MarkdownLayout.h"
#include "ui/kit/markdown/MarkdownText.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <cmath>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_markdownlayout";
    static char *argv[] = {name, nullptr};
    new QGuiApplication(argc, argv); // lives for the whole run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    const double width = 1 + in.byte() * 2;    // 1 .. 511 pt
    const double maxWidth = in.byte() * 2.5;   // 0 .. 637.5 pt
    const QString text = QString::fromUtf8(in.rest());

    const double natural = MarkdownText::naturalWidth(text, maxWidth);
    FUZZ_CHECK(std::isfinite(natural));
    FUZZ_CHECK(natural <= maxWidth);
    FUZZ_CHECK(natural >= std::min(4.0, maxWidth));

    MarkdownLayout layout;
    layout.setContent(text, {QColor(20, 17, 31), QColor(180, 83, 9), QColor(237, 235, 244)});
    const double height = layout.layout(width);
    FUZZ_CHECK(std::isfinite(height) && height >= 0);
    FUZZ_CHECK(layout.height() == height);
    // The estimate from the layout's own glyphs is the one of the text
    // alone, and the lines it broke at its width come back at the layout's.
    // Compared with a second estimate of the text: the first shaping that
    // needs a fallback font loads it, and Qt may measure that one shaping
    // differently from every later one.
    FUZZ_CHECK(layout.naturalWidth(maxWidth) == MarkdownText::naturalWidth(text, maxWidth));
    FUZZ_CHECK(layout.layout(width) == height);

    QImage canvas(96, 96, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    layout.paint(painter, {0, 0}, QPalette());

    // Hit tests on a grid over the text and just outside it.
    MarkdownLayout::Position first;
    for (double y = -4; y <= height + 4; y += std::max(4.0, height / 8)) {
        for (double x = -4; x <= width + 4; x += std::max(4.0, width / 8)) {
            const QPointF point(x, y);
            const QString link = layout.linkAt(point);
            FUZZ_CHECK(link.isEmpty() || LinkFilter::isLive(link));
            const MarkdownLayout::Position at = layout.positionAt(point);
            FUZZ_CHECK(at.block >= -1);
            FUZZ_CHECK(at.block < 0 || at.index >= 0);
            if (at.block >= 0 && first.block < 0)
                first = at;
            if (first.block >= 0) {
                const MarkdownLayout::Position end = layout.positionAt(point, first.block);
                FUZZ_CHECK(end.block == first.block);
                layout.setSelection(first, end);
                FUZZ_CHECK(layout.hasSelection() == !layout.selectedText().isEmpty() || first == end);
            }
        }
    }
    layout.clearSelection();
    FUZZ_CHECK(!layout.hasSelection());
    painter.end();
    return 0;
}
