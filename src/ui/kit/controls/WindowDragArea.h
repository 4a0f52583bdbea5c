#pragma once

#include <QPoint>
#include <QWidget>

// An invisible area that moves its window when dragged, for window parts
// without a title bar. A left press hands the drag to the window system
// (QWindow::startSystemMove); where the platform cannot, the area moves the
// window itself while the button is held. Its size comes from the layout.
class WindowDragArea : public QWidget {
    Q_OBJECT

public:
    explicit WindowDragArea(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool dragging_ = false;
    QPoint grabOffset_; // pointer minus window position, while dragging
};
