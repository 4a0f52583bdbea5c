#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QTimer;

// The main window: 1200 x 760 at first, never under 940 x 600, titled with
// the program's name (not localised). It is never closed, only hidden: a
// close request (the title bar's button, Ctrl+W, the window manager) is
// handed to `onCloseRequested` and refused.
//
// Its frame is kept in a file of its own (`geometryFile`, group
// "CorvalaTessaroMain", see WindowFrameFile): restored when the window is
// made (centred on the primary screen when nothing readable is stored) and
// written atomically shortly after every move or resize, and when
// saveFrame() is called; a failed write keeps the old file and is logged.
class BarWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int barHeight = 52;
    static constexpr QSize initialSize{1200, 760};
    static constexpr QSize minimumFrame{940, 600};
    static inline const QString frameName = QStringLiteral("CorvalaTessaroMain");

    explicit BarWindow(QString geometryFile);
    ~BarWindow() override;

    // The window manager draws the window's own buttons in its title bar, so
    // there is nothing here to place by hand.
    void positionWindowButtons() {}

    // Puts `content` in the window, filling it (the previous content goes).
    void setContent(QWidget *content);
    QWidget *content() const { return content_; }

    // Writes the present frame to the geometry file.
    void saveFrame();
    QString geometryFile() const { return geometryFile_; }

    // Visible and not minimised.
    bool isShown() const;

    std::function<void()> onCloseRequested;
    // After the window was minimised (true) or restored from it (false).
    std::function<void(bool minimised)> onMinimisedChanged;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void restoreFrame();

    QString geometryFile_;
    QWidget *content_ = nullptr;
    QTimer *saveLater_ = nullptr;
    bool minimised_ = false;
};
