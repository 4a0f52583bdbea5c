#pragma once

#include <QWidget>

class ThemedLabel;

// The heading of a settings page: the title in the hero font, 8 below it
// the subtitle (wrapping as needed), and 24 of space under both.
class PageTitle : public QWidget {
    Q_OBJECT

public:
    PageTitle(const QString &title, const QString &subtitle, QWidget *parent = nullptr);

    ThemedLabel *titleLabel() const { return title_; }
    ThemedLabel *subtitleLabel() const { return subtitle_; }

private:
    ThemedLabel *title_ = nullptr;
    ThemedLabel *subtitle_ = nullptr;
};
