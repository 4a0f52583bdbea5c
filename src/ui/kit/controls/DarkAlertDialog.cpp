#include "ui/kit/controls/DarkAlertDialog.h"

#include "ui/kit/theme/ControlTheme.h"
#include "ui/kit/controls/PillButton.h"
#include "ui/kit/theme/StatusIcon.h"
#include "ui/kit/theme/Theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

QLabel *plainLabel(const QString &text, const QFont &font, const RGB &color, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText); // titles may carry shop and customer names
    label->setText(text);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFixedWidth(Theme::Alert::width - 2 * Theme::Alert::padding);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color.color());
    label->setPalette(palette);
    return label;
}

} // namespace

DarkAlertDialog::DarkAlertDialog(const QString &title, const QString &message,
                                 const QString &ok, const QString &cancel, QWidget *parent)
    : QDialog(parent)
{
    using namespace Theme::Alert;
    setModal(true);
    setWindowTitle(title);

    auto *icon = new QLabel(this);
    icon->setPixmap(StatusIcon::make(false, iconSize).pixmap(iconSize, iconSize));
    icon->setFixedSize(iconSize, iconSize);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(0);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(padding / 2);
    column->addWidget(plainLabel(title, Theme::medium(), Theme::ink(), this));
    if (!message.isEmpty()) {
        column->addSpacing(buttonSpacing / 2);
        column->addWidget(plainLabel(message, Theme::small(), Theme::muted(), this));
    }
    column->addSpacing(padding);

    // Two equal buttons side by side, the confirming one on the trailing side.
    const int buttonWidth = (Theme::Alert::width - 2 * padding - buttonSpacing) / 2;
    const RGB backdrop = Theme::panel();
    cancel_ = new PillButton(cancel, QString(), {false, backdrop, buttonWidth, buttonHeight}, this);
    ok_ = new PillButton(ok, QString(), {true, backdrop, buttonWidth, buttonHeight}, this);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(buttonSpacing);
    row->addWidget(cancel_);
    row->addWidget(ok_);
    column->addLayout(row);
    column->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok_, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QAbstractButton::clicked, this, &QDialog::reject);
    // Return is the confirming button's key, so it must win over a focused
    // button's own Return (a shortcut is asked before the focus widget).
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, &QDialog::accept);
}

void DarkAlertDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        switch (event->key()) {
        case Qt::Key_Escape:
            reject();
            return;
        default:
            break;
        }
    }
    QDialog::keyPressEvent(event);
}

void DarkAlertDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::panel().color());
}
