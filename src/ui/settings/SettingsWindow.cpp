/*
 * Holds one SettingsView and replaces it when the model reports a new UI revision. page_ outlives
 * the view: setPage() and the view's pageSelected() both update it, and rebuild() passes it to the
 * next view.
 */
#include "ui/settings/SettingsWindow.h"

#include "model/AppModel.h"
#include "model/Loc.h"
#include "ui/kit/theme/Theme.h"
#include "ui/settings/SettingsView.h"

#include <QTimer>
#include <QVBoxLayout>

SettingsWindow::SettingsWindow(AppModel *model, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , model_(model)
{
    setFixedSize(windowWidth, windowHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (model_)
        QObject::connect(model_, &AppModel::uiRevisionChanged, this, &SettingsWindow::scheduleRebuild);
    rebuild();
}

SettingsWindow::~SettingsWindow() = default;

void SettingsWindow::setPage(int page)
{
    page_ = page;
    content_->setPage(page);
}

void SettingsWindow::scheduleRebuild()
{
    // Several revisions reported before the event loop turns lead to one rebuild. The flag is
    // cleared before rebuild() runs, so a change made during it queues another.
    if (rebuildQueued_)
        return;
    rebuildQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        rebuildQueued_ = false;
        rebuild();
    });
}

void SettingsWindow::rebuild()
{
    setWindowTitle(Loc::t(QStringLiteral("set.window")));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::canvas().color());
    setPalette(palette);
    setAutoFillBackground(true);

    if (content_) {
        // The old view stays a child of the window until it is deleted, so it is taken out of the
        // layout and hidden now.
        layout()->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
    }
    content_ = new SettingsView(model_, page_, this);
    QObject::connect(content_, &SettingsView::pageSelected, this, [this](int page) { page_ = page; });
    layout()->addWidget(content_);
    content_->show();
}
