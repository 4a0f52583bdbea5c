/*
 * Wraps a PairingView and its new view model in a fixed-size dialog and decides where it appears.
 * The finish callback goes straight to the view model, so the window reports nothing itself except
 * a cancel from the title bar.
 */
#include "ui/pairing/PairingWindow.h"

#include "model/AppModel.h"
#include "model/Loc.h"
#include "ui/kit/theme/Theme.h"
#include "ui/pairing/PairingView.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

PairingWindow::PairingWindow(AppModel *model, PairingViewModel::Finish onFinish, QWidget *over)
    : QWidget(over, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , vm_(PairingViewModel::create(model))
{
    vm_->setOnFinish(std::move(onFinish));
    if (over)
        setWindowModality(Qt::WindowModal);
    // Closing only hides the window; its owner decides when it is deleted.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new PairingView(vm_, this);
    layout->addWidget(view_);
    setFixedSize(PairingView::contentWidth, PairingView::contentHeight);

    if (model) {
        // Queued: the change that raised the revision finishes first.
        QObject::connect(model, &AppModel::uiRevisionChanged, this, &PairingWindow::restyle, Qt::QueuedConnection);
    }
    // Needs view_, so it comes after the view is built.
    restyle();
}

PairingWindow::~PairingWindow() = default;

void PairingWindow::restyle()
{
    setWindowTitle(Loc::t(QStringLiteral("pair.window")));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::panel().color());
    setPalette(palette);
    setAutoFillBackground(true);
    view_->restyle();
}

void PairingWindow::present()
{
    const QWidget *over = parentWidget();
    QRect area;
    if (over && over->isVisible())
        area = over->frameGeometry();
    else if (QScreen *screen = over ? over->screen() : QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // Centres by the fixed 480 × 470 size: over an 800 × 600 frame at (100, 100) the centre is
    // (499, 399) and the window goes to (259, 164). Without a valid area the position is left to
    // the platform.
    if (area.isValid())
        move(area.center() - QPoint(width() / 2, height() / 2));
    show();
    raise();
    activateWindow();
}

void PairingWindow::closeEvent(QCloseEvent *event)
{
    // The user closed it from the title bar: that is a cancel. A close by
    // the program (the shell after onFinish) is not.
    if (event->spontaneous())
        vm_->cancel();
    QWidget::closeEvent(event);
}
