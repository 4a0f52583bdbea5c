#pragma once

#include <QWidget>

class ActionBar;
class BannerView;
class ComposerBar;
class MainViewModel;
class ThreadHeader;
class TranscriptView;

// The middle column: the thread header, the banner while there is one, the
// transcript, and the bottom bar the view model asks for (none, the reply
// bar or an action bar).
class CenterColumn : public QWidget {
    Q_OBJECT

public:
    explicit CenterColumn(MainViewModel *vm, QWidget *parent = nullptr);

    void refresh();

    ThreadHeader *header() const { return header_; }
    BannerView *banner() const { return banner_; }
    TranscriptView *transcript() const { return transcript_; }
    ComposerBar *composer() const { return composer_; }
    ActionBar *actionBar() const { return action_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MainViewModel *vm_;
    ThreadHeader *header_;
    BannerView *banner_;
    TranscriptView *transcript_;
    ComposerBar *composer_;
    ActionBar *action_;
};
