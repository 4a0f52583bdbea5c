/*
 * Stacks the thread header, banner, transcript and bottom bar in one column and fills them from
 * the view model. refresh() reads the state afresh each time, and nothing here subscribes to the
 * model, so a change shows only after another call. Clicks on the banner and the action bar go the
 * other way, into the model.
 */
#include "ui/main/CenterColumn.h"

#include "ui/kit/controls/BannerView.h"
#include "ui/main/ActionBar.h"
#include "ui/main/ComposerBar.h"
#include "ui/main/DetachedTask.h"
#include "ui/main/MainTheme.h"
#include "ui/main/MainViewModel.h"
#include "ui/main/ThreadHeader.h"
#include "ui/main/TranscriptView.h"

#include <QPainter>
#include <QVBoxLayout>

CenterColumn::CenterColumn(MainViewModel *vm, QWidget *parent)
    : QWidget(parent)
    , vm_(vm)
    , header_(new ThreadHeader(vm, this))
    , banner_(new BannerView(QString(), false, this))
    , transcript_(new TranscriptView(this))
    , composer_(new ComposerBar(vm, this))
    , action_(new ActionBar(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header_);
    layout->addWidget(banner_);
    // The only stretch factor, so the transcript takes up the height that a hidden banner or bar
    // gives back.
    layout->addWidget(transcript_, 1);
    layout->addWidget(composer_);
    layout->addWidget(action_);
    banner_->hide();
    connect(banner_, &BannerView::clicked, this, [this] { vm_->dismissBanner(); });
    connect(action_, &ActionBar::triggered, this,
            [this] { startDetached(vm_, [](MainViewModel &vm) { return vm.performBottomAction(); }); });
    // Reads the model at once, so vm must be valid and ready to answer during construction.
    refresh();
}

void CenterColumn::refresh()
{
    header_->refresh();
    if (const auto &banner = vm_->banner()) {
        banner_->setText(banner->text);
        banner_->setError(banner->isError);
        banner_->show();
    } else {
        banner_->hide();
    }
    const std::optional<ThreadResponse> &thread = vm_->thread();
    // Stands in when no thread is loaded or it has no messages, so the transcript still gets the
    // id, pending text and hint.
    static const QList<ChatMessage> none;
    transcript_->setThread(vm_->selectedId(), thread && thread->messages ? *thread->messages : none,
                           vm_->pendingText(), vm_->transcriptHint());
    // Fetched once, so visibility and content come from the same answer.
    const Bottom bottom = vm_->bottom();
    composer_->setVisible(bottom.kind == Bottom::Kind::composer);
    action_->setVisible(bottom.kind == Bottom::Kind::action);
    // A hidden composer is not refreshed; it catches up in the call that shows it.
    if (bottom.kind == Bottom::Kind::composer)
        composer_->refresh();
    if (bottom.kind == Bottom::Kind::action)
        action_->setContent(bottom.text, bottom.button, vm_->actionBusy());
}

void CenterColumn::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Theme::canvas().color());
}
