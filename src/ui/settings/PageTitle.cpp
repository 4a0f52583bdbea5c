/*
 * Stacks two themed labels in a column that has no margin except below, so the title starts flush
 * with the page's content and the space under the heading belongs to this widget.
 */
#include "ui/settings/PageTitle.h"

#include "ui/kit/theme/Theme.h"
#include "ui/kit/controls/ThemedLabel.h"

#include <QVBoxLayout>

PageTitle::PageTitle(const QString &title, const QString &subtitle, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(8);
    title_ = new ThemedLabel(title, Theme::hero(), &Theme::ink, false, this);
    subtitle_ = new ThemedLabel(subtitle, Theme::small(), &Theme::muted, true, this);
    column->addWidget(title_);
    column->addWidget(subtitle_);
}
