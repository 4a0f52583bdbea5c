/*
 * Lays out and paints the reply bar, and passes text and send requests between its widgets and the
 * view model. Edits go from the field to setComposerText; the view model's composerTextChanged
 * leads back to refresh(), which pulls the whole state again. refresh() also works out the hint,
 * the counter and its colour and keeps them in members, because paintEvent() only draws what is
 * stored there. The child widgets get their places from place(), which runs on each resize.
 */
#include "ui/main/ComposerBar.h"

#include "markdown/Graphemes.h"
#include "model/AppModel.h"
#include "model/Loc.h"
#include "ui/kit/controls/ComposerField.h"
#include "ui/kit/controls/IconButton.h"
#include "ui/kit/controls/InputShell.h"
#include "ui/main/DetachedTask.h"
#include "ui/main/MainTheme.h"
#include "ui/main/MainViewModel.h"
#include "ui/main/ScrollBars.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

namespace Co = Theme::Composer;

namespace {

// The field with its padding inside the shell.
QWidget *padded(ComposerField *field)
{
    // The box starts without a parent and is handed straight to the InputShell; the layout makes
    // the field a child of the box.
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(Co::fieldLeft, Co::fieldTop, Co::fieldLeft, Co::fieldBottom);
    layout->addWidget(field);
    return box;
}

} // namespace

// The initialisers run in the order the members are declared, so field_ must stay declared before
// shell_, which is built around it.
ComposerBar::ComposerBar(MainViewModel *vm, QWidget *parent)
    : QWidget(parent)
    , vm_(vm)
    , field_(new ComposerField)
    , shell_(new InputShell(padded(field_), Co::shellRadius, this))
    , send_(new IconButton(QStringLiteral("paperplane.fill"), Loc::t(QStringLiteral("main.send_tip")),
                           {Co::sendSize, true, Theme::canvas()}, this))
{
    setFixedHeight(Co::height);
    ScrollBars::style(field_);
    field_->setPlaceholderText(Loc::t(QStringLiteral("main.placeholder")));
    field_->setFocusToken(vm_->focusToken());
    field_->setText(vm_->composerText());
    connect(field_, &ComposerField::textEdited, this, [this](const QString &text) { vm_->setComposerText(text); });
    connect(field_, &ComposerField::focusChanged, shell_, &InputShell::setFocused);
    // Enter in the field and a click on the button share this one path. The inner lambda captures
    // nothing and gets the view model as an argument, so the started task holds no pointer to this
    // bar.
    auto send = [this] { startDetached(vm_, [](MainViewModel &vm) { return vm.send(); }); };
    connect(field_, &ComposerField::sendRequested, this, send);
    connect(send_, &IconButton::clicked, this, send);
    // The reply text follows the view model at once, so typing never waits
    // for a redraw.
    connect(vm_, &MainViewModel::composerTextChanged, this, &ComposerBar::refresh);
    refresh();
}

QSize ComposerBar::sizeHint() const
{
    return {400, Co::height};
}

bool ComposerBar::counterShown(qint64 count, qint64 limit)
{
    return double(count) >= double(limit) * Co::counterShare;
}

void ComposerBar::refresh()
{
    const AppSettings &settings = vm_->model()->settings();
    field_->setText(vm_->composerText());
    field_->setEnterSends(settings.enterSends);
    field_->setReadOnly(vm_->pendingText().has_value());
    field_->setFocusToken(vm_->focusToken());
    send_->setEnabled(vm_->canSend());
    hint_ = Loc::t(settings.enterSends ? QStringLiteral("main.hint_enter") : QStringLiteral("main.hint_ctrl"));
    const qint64 limit = vm_->replyLimit();
    const qint64 count = Graphemes::count(vm_->composerText());
    if (counterShown(count, limit)) {
        // The limit itself is still within bounds: 2000 of 2000 is amber, 2001 of 2000 turns
        // accent1.
        counter_ = QStringLiteral("%1 / %2").arg(count).arg(limit);
        counterColor_ = count > limit ? Theme::accent1() : Theme::amber().color();
    } else {
        // An empty counter_ is what hides the counter in paintEvent(); counterColor_ keeps its old
        // value, which is not read then.
        counter_.clear();
    }
    update();
}

void ComposerBar::place()
{
    const int shellWidth = width() - 2 * Co::paddingX - Co::sendLeading - Co::sendSize - Co::sendTrailing;
    shell_->setGeometry(Co::paddingX, Co::paddingTop, std::max(shellWidth, 0), Co::shellHeight);
    // The position uses the unclamped shellWidth. The terms cancel to width() - paddingX -
    // sendSize - sendTrailing, so the button keeps its distance from the right edge even when the
    // bar is too narrow and the shell is clamped to 0.
    send_->setGeometry(Co::paddingX + shellWidth + Co::sendLeading, Co::paddingTop + Co::sendTop, Co::sendSize,
                       Co::sendSize);
}

void ComposerBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void ComposerBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::canvas().color());
    const double top = Co::paddingTop + Co::shellHeight + Co::hintTop;
    const QFontMetricsF small(Theme::small());
    const double lineHeight = std::max(small.height(), QFontMetricsF(Theme::smallBold()).height());
    // The line is filled from the right: the counter takes its width and spacing off `right`
    // first, and the hint is elided into whatever is left, down to no room at all.
    double right = width() - Co::hintTrailing;
    if (!counter_.isEmpty()) {
        right -= Co::counterTrailing;
        const double w = std::ceil(QFontMetricsF(Theme::smallBold()).horizontalAdvance(counter_));
        painter.setFont(Theme::smallBold());
        painter.setPen(counterColor_);
        painter.drawText(QRectF(right - w, top, w, lineHeight), Qt::AlignRight | Qt::AlignVCenter, counter_);
        right -= w + Co::hintSpacing;
    }
    painter.setFont(Theme::small());
    painter.setPen(Theme::faint().color());
    const double room = std::max(0.0, right - Co::hintLeading);
    painter.drawText(QRectF(Co::hintLeading, top, room, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     small.elidedText(hint_, Qt::ElideRight, room));
}
