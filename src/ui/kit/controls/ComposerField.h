#pragma once

#include <QBasicTimer>
#include <QPlainTextEdit>

// The multi-line reply field. It owns no reply state: the caller mirrors its
// text in and out (setText / textEdited) and decides in sendRequested whether
// a send is possible.
//
// Send keys: Return or keypad Enter with Ctrl (or Meta) always sends; without
// them, when enterSends() is on and Shift is not held, it sends too (Alt does
// not matter). Every other Return (Shift-Return, Alt-Return without
// enterSends) inserts a line break; other keys edit as usual. A send
// key neither inserts a line break nor reaches shortcuts of the window. While
// an input method is composing text (preedit), a send key sends nothing: the
// composed text is not part of text() until the input method commits it.
//
// The placeholder (QPlainTextEdit::setPlaceholderText) shows while the text
// is empty. The field keeps the size its layout gives it; longer text wraps at
// the width and scrolls vertically: at word boundaries, a word longer than
// the line broken anywhere, and while the text holds a stretch without a
// break opportunity wider than overlongLines lines, anywhere (so pasting a
// megabyte without a space stays fast). Colours follow the appearance read when
// applyTheme() runs (at construction; call it again after a change of
// appearance if the field outlives it).
class ComposerField : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit ComposerField(QWidget *parent = nullptr);

    QString text() const { return toPlainText(); }
    // Replaces the text when it differs (so an identical mirror keeps the caret
    // and the undo history); does not emit textEdited.
    void setText(const QString &text);

    bool enterSends() const { return enterSends_; }
    void setEnterSends(bool on) { enterSends_ = on; }

    int focusToken() const { return focusToken_; }
    // Every change of the value after the first one moves the keyboard focus
    // into the field on the next turn of the event loop. The first value given
    // only records the token, so a field built with a token that never changes
    // never takes focus.
    void setFocusToken(int token);

    // True while an input method holds uncommitted text in the field.
    bool isComposing() const;

    void applyTheme();

    // How many lines wide a stretch without a break opportunity must be
    // before the field wraps anywhere.
    static constexpr double overlongLines = 2.0;

signals:
    // A send key was pressed (also while read-only).
    void sendRequested();
    // The user changed the text (typing, pasting, undo, a committed
    // composition); carries the whole new text.
    void textEdited(const QString &text);
    // Keyboard focus came (true) or went (false). The same state may be
    // reported more than once; treat it as a level.
    void focusChanged(bool focused);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool isSendKey(const QKeyEvent *event) const;
    void restartCaret();
    void updateWrapMode();
    void updateCaret();

    bool enterSends_ = true;
    int focusToken_ = 0;
    bool hasFocusToken_ = false;
    bool settingText_ = false;
    QString lastText_;
    // The caret is drawn here, in the accent colour, over the base class's
    // invisible one; it blinks with the platform's flash time.
    QBasicTimer caretBlink_;
    bool caretOn_ = true;
    double widestRun_ = 0; // the widest stretch of the text without a break opportunity
};
