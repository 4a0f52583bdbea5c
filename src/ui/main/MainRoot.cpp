/*
 * Keeps one main view and replaces it whole when the application model's revision changes, instead
 * of updating wording and colours in place. The refresh action is made once, reworded on each
 * rebuild and handed to the new view, so the shortcut and the view share one trigger. Each rebuild
 * sets the application palette before it creates the view.
 */
#include "ui/main/MainRoot.h"

#include "model/AppModel.h"
#include "model/Loc.h"
#include "ui/kit/theme/Theme.h"
#include "ui/main/DetachedTask.h"
#include "ui/main/MainView.h"
#include "ui/main/MainViewModel.h"

#include <QAction>
#include <QApplication>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>
#include <QToolTip>
#include <QVBoxLayout>

MainRoot::MainRoot(AppModel *model, MainViewModel *vm, QWidget *parent)
    : QWidget(parent)
    , model_(model)
    , vm_(vm)
    , refresh_(new QAction(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    refresh_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    refresh_->setShortcutContext(Qt::WindowShortcut);
    // The shortcut needs the action to belong to a widget; its window context then makes it work
    // wherever the focus is in that window.
    addAction(refresh_);
    connect(refresh_, &QAction::triggered, this,
            [this] { startDetached(vm_, [](MainViewModel &vm) { return vm.refreshAll(); }); });
    connect(model_, &AppModel::uiRevisionChanged, this, &MainRoot::rebuild);
    rebuild();
}

MainView *MainRoot::view() const
{
    return view_;
}

void MainRoot::rebuild()
{
    // A repeated signal for the same revision is dropped. Without a view the revision doesn't
    // matter, which lets the constructor's call build the first one.
    if (view_ && revision_ == model_->uiRevision())
        return;
    revision_ = model_->uiRevision();
    // Must precede the new view, whose widgets may copy the palette while being built, as
    // CustomerPanel does.
    applyPalette();
    // The menus' wording: the tip without its shortcut in parentheses.
    refresh_->setText(Loc::t(QStringLiteral("main.refresh_tip"))
                          .remove(QRegularExpression(QStringLiteral("\\s*\\(.*\\)"))));
    // The old view stays a child until the deferred deletion runs, so it leaves the layout and is
    // hidden now; otherwise it could show beside its successor.
    if (view_) {
        layout()->removeWidget(view_);
        view_->hide();
        view_->deleteLater();
    }
    view_ = new MainView(vm_, refresh_, this);
    layout()->addWidget(view_);
}

void MainRoot::applyPalette()
{
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) {
        // If the style can't be created, the current one stays and the palette is still applied.
        if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
            QApplication::setStyle(fusion);
    }
    QPalette p;
    const QColor ink = Theme::ink().color();
    p.setColor(QPalette::Window, Theme::canvas().color());
    p.setColor(QPalette::WindowText, ink);
    p.setColor(QPalette::Base, Theme::panel().color());
    p.setColor(QPalette::AlternateBase, Theme::softFill().color());
    p.setColor(QPalette::Text, ink);
    p.setColor(QPalette::Button, Theme::softFill().color());
    p.setColor(QPalette::ButtonText, Theme::strong().color());
    p.setColor(QPalette::BrightText, Theme::rgbWhite.color());
    p.setColor(QPalette::PlaceholderText, Theme::faint().color());
    p.setColor(QPalette::ToolTipBase, Theme::panel().color());
    p.setColor(QPalette::ToolTipText, ink);
    p.setColor(QPalette::Highlight, Theme::accent1());
    p.setColor(QPalette::HighlightedText, Theme::onAccent());
    p.setColor(QPalette::Link, Theme::accent1());
    p.setColor(QPalette::Light, Theme::hoverFill().color());
    p.setColor(QPalette::Midlight, Theme::softFill().color());
    p.setColor(QPalette::Mid, Theme::hairline().color());
    p.setColor(QPalette::Dark, Theme::faint().color());
    p.setColor(QPalette::Shadow, Theme::canvas().color());
    // Comes after the calls above because setColor() without a group writes all groups and would
    // overwrite these disabled colours.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, Theme::faint().color());
    QApplication::setPalette(p);
    // Tooltips keep a palette of their own, so they're given this one separately.
    QToolTip::setPalette(p);
}
