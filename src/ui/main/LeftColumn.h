#pragma once

#include <QWidget>

class ConversationListView;
class MainViewModel;
class PillButton;

// The left column: the brand header, the Live and History tabs (Live with
// the waiting count) and the conversation list. Live only switches the
// mode; History switches and loads the first history page unforced.
class LeftColumn : public QWidget {
    Q_OBJECT

public:
    explicit LeftColumn(MainViewModel *vm, QWidget *parent = nullptr);

    void refresh();

    PillButton *liveTab() const { return live_; }
    PillButton *historyTab() const { return history_; }
    ConversationListView *list() const { return list_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MainViewModel *vm_;
    PillButton *live_;
    PillButton *history_;
    ConversationListView *list_;
};
