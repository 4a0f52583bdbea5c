/*
 * Sets up a plain, non-interactive label aligned to the top left, and colours its text by calling
 * the stored function at each restyle(), the first time from the constructor.
 */
#include "ui/kit/controls/ThemedLabel.h"

ThemedLabel::ThemedLabel(const QString &text, const QFont &font, std::function<RGB()> color, bool wrap,
                         QWidget *parent)
    : QLabel(parent)
    , color_(std::move(color))
{
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setWordWrap(wrap);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFont(font);
    setText(text);
    restyle();
}

void ThemedLabel::restyle()
{
    QPalette palette = this->palette();
    // An empty function gives black text; the palette's other roles stay as they are.
    palette.setColor(QPalette::WindowText, color_ ? color_().color() : QColor(Qt::black));
    setPalette(palette);
}
