#pragma once

#include "ui/kit/theme/RGB.h"

#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>

// Plain text on at most `maxLines` lines, wrapped anywhere when a word does
// not fit, and cut with an ellipsis when it needs more lines: at the end, or
// in the middle (the start and the end of the text stay readable, as for a
// long address). Cuts never split a user-perceived character.
//
// The colour is a function, read at every paint, so a change of appearance
// only needs a repaint. The widget is as tall as the lines the text takes at
// its width (heightForWidth), at most maxLines.
class ElidedText : public QWidget {
    Q_OBJECT

public:
    enum class Cut { end, middle };

    ElidedText(const QString &text, const QFont &font, std::function<RGB()> color, int maxLines = 1,
               Cut cut = Cut::end, QWidget *parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString &text);
    void setFont(const QFont &font);

    // The text as drawn at `width` (with "…" where it was cut), and the lines
    // it is broken into.
    QStringList shownLines(int width) const;
    static QStringList layoutLines(const QString &text, const QFont &font, int width, int maxLines, Cut cut);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return maxLines_ > 1; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString text_;
    QFont font_;
    std::function<RGB()> color_;
    int maxLines_ = 1;
    Cut cut_ = Cut::end;
};
