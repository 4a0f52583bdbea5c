/*
 * Lays out the texts and the control, and turns a left press followed by a release inside the row
 * into one call of the tap handler. setOnTap keeps handler and cursor in step, and an empty
 * handler makes the row inert.
 */
#include "ui/settings/SettingRow.h"

#include "ui/kit/controls/Hairline.h"
#include "ui/kit/theme/Theme.h"
#include "ui/kit/controls/ThemedLabel.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

SettingRow::SettingRow(const QString &title, const QString &desc, QWidget *control, std::function<void()> onTap,
                       QWidget *parent)
    : QWidget(parent)
    , control_(control)
{
    setMinimumHeight(minimumRowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 10, 0, 10);
    row->setSpacing(24);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    title_ = new ThemedLabel(title, Theme::medium(), &Theme::ink, false, this);
    desc_ = new ThemedLabel(desc, Theme::small(), &Theme::muted, true, this);
    // Clicks on the texts belong to the row.
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);
    desc_->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(title_);
    texts->addWidget(desc_);
    // The stretch gives spare width to the texts, which keeps the control at the right end.
    row->addLayout(texts, 1);
    if (control_)
        row->addWidget(control_, 0, Qt::AlignVCenter);

    hairline(this, Hairline::Bottom, Theme::hairline().color());
    setOnTap(std::move(onTap));
}

void SettingRow::setOnTap(std::function<void()> onTap)
{
    onTap_ = std::move(onTap);
    if (onTap_)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void SettingRow::mousePressEvent(QMouseEvent *event)
{
    pressed_ = onTap_ && event->button() == Qt::LeftButton;
    // An ignored press goes on to the parent widget.
    event->setAccepted(pressed_);
}

void SettingRow::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing outside the row cancels the click.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->setAccepted(click);
    if (click) {
        // The local copy stays valid if the handler replaces onTap_ or destroys the row, so no
        // member may be used after the call.
        const std::function<void()> tap = onTap_; // the handler may rebuild the page
        tap();
    }
}
