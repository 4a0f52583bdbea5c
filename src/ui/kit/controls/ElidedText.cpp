#include "ui/kit/controls/ElidedText.h"

#include "markdown/Graphemes.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace {

const QString ellipsis = QStringLiteral("\u2026");

QStringList wrap(const QString &text, const QFont &font, int width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(1, width));
        lines.append(text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    if (lines.isEmpty())
        lines.append(QString());
    return lines;
}

// The first `head` and the last `tail` clusters around an ellipsis.
QString keepEnds(const QStringList &clusters, qsizetype head, qsizetype tail)
{
    QString out;
    for (qsizetype i = 0; i < head; ++i)
        out += clusters[i];
    out += ellipsis;
    for (qsizetype i = clusters.size() - tail; i < clusters.size(); ++i)
        out += clusters[i];
    return out;
}

} // namespace

ElidedText::ElidedText(const QString &text, const QFont &font, std::function<RGB()> color, int maxLines, Cut cut,
                       QWidget *parent)
    : QWidget(parent)
    , text_(text)
    , font_(font)
    , color_(std::move(color))
    , maxLines_(std::max(1, maxLines))
    , cut_(cut)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(maxLines_ > 1);
    setSizePolicy(policy);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ElidedText::setText(const QString &text)
{
    if (text == text_)
        return;
    text_ = text;
    updateGeometry();
    update();
}

void ElidedText::setFont(const QFont &font)
{
    font_ = font;
    updateGeometry();
    update();
}

QStringList ElidedText::layoutLines(const QString &text, const QFont &font, int width, int maxLines, Cut cut)
{
    if (maxLines == 1 && cut == Cut::end)
        return {QFontMetrics(font).elidedText(text, Qt::ElideRight, std::max(1, width))};
    QStringList lines = wrap(text, font, width);
    if (lines.size() <= maxLines)
        return lines;

    if (cut == Cut::end) {
        const QFontMetrics metrics(font);
        QStringList kept = lines.first(maxLines - 1);
        qsizetype used = 0;
        for (const QString &line : std::as_const(kept))
            used += line.size();
        kept.append(metrics.elidedText(text.mid(used), Qt::ElideRight, std::max(1, width)));
        return kept;
    }

    // The most clusters that still fit around the ellipsis, half from each end.
    const QStringList clusters = Graphemes::split(text);
    qsizetype low = 0;
    qsizetype high = clusters.size();
    while (low < high) {
        const qsizetype n = (low + high + 1) / 2;
        if (wrap(keepEnds(clusters, n - n / 2, n / 2), font, width).size() <= maxLines)
            low = n;
        else
            high = n - 1;
    }
    QStringList shown = wrap(keepEnds(clusters, low - low / 2, low / 2), font, width);
    while (shown.size() > maxLines) // only when even the ellipsis alone does not fit
        shown.removeLast();
    return shown;
}

QStringList ElidedText::shownLines(int width) const
{
    return layoutLines(text_, font_, width, maxLines_, cut_);
}

int ElidedText::heightForWidth(int width) const
{
    const QFontMetrics metrics(font_);
    const qsizetype lines = std::min<qsizetype>(maxLines_, wrap(text_, font_, width).size());
    return int(std::ceil(metrics.lineSpacing() * double(lines)));
}

QSize ElidedText::sizeHint() const
{
    const QFontMetrics metrics(font_);
    // A little over the advance: the line layout may want a fraction more.
    const int width = metrics.horizontalAdvance(text_) + 2;
    return {width, maxLines_ > 1 ? heightForWidth(std::max(1, this->width())) : metrics.lineSpacing()};
}

QSize ElidedText::minimumSizeHint() const
{
    return {0, QFontMetrics(font_).lineSpacing()};
}

void ElidedText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font_);
    painter.setPen(color_ ? color_().color() : QColor(Qt::black));
    const QFontMetrics metrics(font_);
    int y = 0;
    for (const QString &line : shownLines(width())) {
        painter.drawText(QRect(0, y, width(), metrics.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         line);
        y += metrics.lineSpacing();
    }
}
