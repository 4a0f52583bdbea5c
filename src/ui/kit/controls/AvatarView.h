#pragma once

#include "ui/kit/theme/RGB.h"

#include <QWidget>

#include <optional>

// A round avatar `size` pixels across: the person's initials on a soft disc
// of the colour their name hashes to. An absent name shows "?" on the first
// avatar colour.
class AvatarView : public QWidget {
    Q_OBJECT

public:
    struct Look {
        RGB fill;
        RGB edge;
        RGB text;
    };

    AvatarView(const std::optional<QString> &name, int size, QWidget *parent = nullptr);

    std::optional<QString> name() const { return name_; }
    void setName(const std::optional<QString> &name);
    int diameter() const { return size_; }
    void setDiameter(int size);

    // What the disc shows (Theme::initials of the name).
    QString text() const;

    QSize sizeHint() const override { return {size_, size_}; }

    static Look look(const std::optional<QString> &name);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QString> name_;
    int size_ = 32;
};
