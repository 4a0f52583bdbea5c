/*
 * Keeps the main window's frame on file and turns close and minimise events into callbacks for its
 * owner. Moves and resizes of the visible window restart a single-shot timer, whose timeout calls
 * saveFrame; the owner can call that directly as well. The owner sets both callbacks after
 * construction, and an unset one is skipped.
 */
#include "app/BarWindow.h"

#include "app/AppLog.h"
#include "model/WindowFrameFile.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int saveDelayMs = 500;

} // namespace

BarWindow::BarWindow(QString geometryFile)
    : QWidget(nullptr, Qt::Window)
    , geometryFile_(std::move(geometryFile))
{
    setWindowTitle(QStringLiteral("Corvala Tessaro"));
    setMinimumSize(minimumFrame);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // One write shortly after a move or resize ends, not one per step.
    saveLater_ = new QTimer(this);
    saveLater_->setSingleShot(true);
    saveLater_->setInterval(saveDelayMs);
    connect(saveLater_, &QTimer::timeout, this, &BarWindow::saveFrame);

    // Runs before the window is visible, so the moves and resizes it causes do not start the save
    // timer.
    restoreFrame();
}

BarWindow::~BarWindow() = default;

void BarWindow::setContent(QWidget *content)
{
    // Setting the same widget again must return here, or it would be scheduled for deletion below.
    if (content_ == content)
        return;
    if (content_) {
        layout()->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
    }
    content_ = content;
    if (content_) {
        content_->setParent(this);
        layout()->addWidget(content_);
        content_->show();
    }
}

bool BarWindow::isShown() const
{
    return isVisible() && !isMinimized();
}

void BarWindow::restoreFrame()
{
    const std::optional<QByteArray> frame = WindowFrameFile::read(geometryFile_, frameName);
    // An empty frame or one Qt rejects is treated like a missing one.
    if (frame && !frame->isEmpty() && restoreGeometry(*frame))
        return;
    resize(initialSize);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void BarWindow::saveFrame()
{
    // A direct call makes the delayed write unnecessary.
    saveLater_->stop();
    if (const std::optional<QString> failure = WindowFrameFile::write(geometryFile_, frameName, saveGeometry()))
        qCWarning(lcApp) << "could not store the main window's frame in" << geometryFile_ << *failure;
}

void BarWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (onCloseRequested)
        onCloseRequested();
}

void BarWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const bool minimised = isMinimized();
    // Maximising changes the window state too; only a real change of the minimised state is
    // reported.
    if (minimised == minimised_)
        return;
    minimised_ = minimised;
    if (onMinimisedChanged)
        onMinimisedChanged(minimised);
}

void BarWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (isVisible())
        saveLater_->start();
}

void BarWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isVisible())
        saveLater_->start();
}
