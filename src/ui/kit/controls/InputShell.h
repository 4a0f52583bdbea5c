#pragma once

#include "ui/kit/theme/RGB.h"

#include <QWidget>

// A rounded frame for a text input: the field surface behind the content and
// an edge that turns to the accent tone while `focused`. The caller decides
// what counts as focused and pads the content itself (the shell adds none).
// The shell takes ownership of the content and lets it fill the shell.
class InputShell : public QWidget {
    Q_OBJECT

public:
    InputShell(QWidget *content, double radius, QWidget *parent = nullptr);

    QWidget *content() const { return content_; }
    double radius() const { return radius_; }
    void setRadius(double radius);
    bool isFocused() const { return focused_; }
    void setFocused(bool focused);

    static RGB fill();
    static RGB edge(bool focused);
    static double edgeWidth(bool focused);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *content_ = nullptr;
    double radius_ = 12;
    bool focused_ = false;
};
