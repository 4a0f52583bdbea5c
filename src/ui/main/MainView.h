#pragma once

#include <QWidget>

class CenterColumn;
class CustomerPanel;
class Hairline;
class LeftColumn;
class MainViewModel;
class QAction;
class TopBar;

// The main window's content: the top bar across the full width, then the
// left column (340), the centre column and, when it is shown, the customer
// panel (300, with a hairline on its leading edge).
//
// The panel shows only with a conversation loaded whose customer card has
// data, the setting customerPanelOpen on and a view at least 1080 wide;
// otherwise the centre column takes its width. The view redraws one
// event-loop turn after the view model or the application model changed
// (several changes make one redraw); `refreshAction` is the window's one refresh
// action, triggered by the top bar's button.
class MainView : public QWidget {
    Q_OBJECT

public:
    MainView(MainViewModel *vm, QAction *refreshAction, QWidget *parent = nullptr);

    // Reads the view models again now (tests and pictures; the view does so
    // by itself one turn after a change).
    void refresh();

    bool customerPanelShown() const;
    // The visibility rule for a view `width` wide.
    bool customerPanelWanted(int width) const;

    TopBar *topBar() const { return top_; }
    LeftColumn *leftColumn() const { return left_; }
    CenterColumn *centerColumn() const { return center_; }
    CustomerPanel *customerPanel() const { return customer_; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void scheduleRefresh();
    void place();

    MainViewModel *vm_;
    TopBar *top_;
    LeftColumn *left_;
    CenterColumn *center_;
    CustomerPanel *customer_;
    bool refreshQueued_ = false;
};
