#pragma once

#include "ui/kit/controls/PaintedButton.h"
#include "ui/kit/theme/RGB.h"

// A one-line message banner: a warning or info symbol, the text (plain, cut
// with an ellipsis when too long) in a tinted rounded box. It is 44 pixels
// high and as wide as its layout makes it (20 pixels of margin each side).
// A click anywhere on it emits clicked(): the caller's close action.
class BannerView : public PaintedButton {
    Q_OBJECT

public:
    struct Look {
        QString symbol;
        RGB symbolColor;
        RGB fill;
        RGB edge;
        RGB text;
    };

    BannerView(const QString &text, bool isError, QWidget *parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString &text);
    bool isError() const { return isError_; }
    void setError(bool isError);

    // The box the message is drawn in, inside the margins.
    QRectF box() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static Look look(bool isError);

protected:
    void paintContent(QPainter &painter, const ButtonState &state) override;
    QPainterPath hitShape() const override;
    FocusRing::Outline focusOutline() const override;

private:
    QString text_;
    bool isError_ = false;
};
