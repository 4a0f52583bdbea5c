#pragma once

#include "ui/kit/theme/RGB.h"

#include <QFont>
#include <QLabel>

#include <functional>

// A label for text that comes from anywhere (shop names, hosts, error
// lines): always plain text, never rich text or links, in one font and a
// colour function of the theme, read again by restyle() after a change of
// appearance. With `wrap` the text breaks over as many lines as it needs.
class ThemedLabel : public QLabel {
    Q_OBJECT

public:
    ThemedLabel(const QString &text, const QFont &font, std::function<RGB()> color, bool wrap = false,
                QWidget *parent = nullptr);

    void restyle();

private:
    std::function<RGB()> color_;
};
