#include "ui/kit/controls/ComposerField.h"

#include "ui/kit/controls/ThemedMenu.h"
#include "ui/kit/markdown/MarkdownLayoutLines.h"
#include "ui/kit/theme/Theme.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

ComposerField::ComposerField(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setViewportMargins(0, 0, 0, 0);
    document()->setDocumentMargin(0);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setUndoRedoEnabled(true);
    setBackgroundVisible(false);
    viewport()->setAutoFillBackground(false);
    ThemedMenu::styleContextMenus(this);
    setAutoFillBackground(false);
    setFont(Theme::regular());
    setCursorWidth(0);
    applyTheme();

    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        const QString now = toPlainText();
        if (now == lastText_)
            return; // layout-only changes, e.g. a composition in progress
        lastText_ = now;
        if (!settingText_)
            emit textEdited(now);
    });
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &ComposerField::restartCaret);
    // Before the document lays the change out, so a long word is never laid
    // out at word boundaries first.
    connect(document(), &QTextDocument::contentsChange, this, [this] {
        widestRun_ = UnbreakableRuns(document()->toPlainText(), font()).widest();
        updateWrapMode();
    });
}

// Qt's word wrap costs time quadratic in the length of a word wider than the
// line (it measures the whole rest of the word for every line of it). While
// the text holds a stretch without a break opportunity wider than a few
// lines, the field breaks lines anywhere; otherwise at word boundaries, a
// word longer than the line broken anywhere.
void ComposerField::updateWrapMode()
{
    const double line = viewport()->width();
    const QTextOption::WrapMode mode = line > 0 && widestRun_ > overlongLines * line
        ? QTextOption::WrapAnywhere
        : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (wordWrapMode() != mode)
        setWordWrapMode(mode);
}

void ComposerField::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    updateWrapMode();
}

void ComposerField::setText(const QString &text)
{
    if (text == toPlainText())
        return;
    settingText_ = true;
    setPlainText(text);
    moveCursor(QTextCursor::End);
    settingText_ = false;
    viewport()->update();
}

void ComposerField::setFocusToken(int token)
{
    const bool first = !hasFocusToken_;
    hasFocusToken_ = true;
    if (!first && token == focusToken_)
        return;
    focusToken_ = token;
    if (first)
        return;
    // Deferred, so that it runs after the caller has finished rebuilding the
    // view around the field. A hidden field takes the focus when shown.
    QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

bool ComposerField::isComposing() const
{
    const QTextLayout *layout = textCursor().block().layout();
    return layout && !layout->preeditAreaText().isEmpty();
}

void ComposerField::applyTheme()
{
    QPalette p = palette();
    const QColor ink = Theme::ink().color();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Text, ink);
        p.setColor(group, QPalette::PlaceholderText, Theme::faint().color());
        p.setColor(group, QPalette::Base, Qt::transparent);
        p.setColor(group, QPalette::Window, Qt::transparent);
    }
    setPalette(p);
    viewport()->update();
}

bool ComposerField::isSendKey(const QKeyEvent *event) const
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (mods & (Qt::ControlModifier | Qt::MetaModifier))
        return true;
    return enterSends_ && !(mods & Qt::ShiftModifier);
}

bool ComposerField::event(QEvent *event)
{
    // Claim the send keys before window shortcuts (Ctrl+Return) can take them.
    if (event->type() == QEvent::ShortcutOverride && isSendKey(static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    return QPlainTextEdit::event(event);
}

void ComposerField::keyPressEvent(QKeyEvent *event)
{
    if (isSendKey(event)) {
        event->accept();
        if (!isComposing())
            emit sendRequested();
        return;
    }
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isReturn && (event->modifiers() & Qt::AltModifier)) {
        // The text control ignores Alt-Return; here it is a line break like
        // every other Return that does not send.
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::AltModifier,
                        event->text(), event->isAutoRepeat(), ushort(event->count()));
        QPlainTextEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void ComposerField::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    restartCaret();
    emit focusChanged(true);
}

void ComposerField::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    caretBlink_.stop();
    updateCaret();
    emit focusChanged(false);
}

void ComposerField::paintEvent(QPaintEvent *event)
{
    QPlainTextEdit::paintEvent(event);
    if (!caretOn_ || !hasFocus() || isReadOnly())
        return;
    QPainter painter(viewport());
    QRect caret = cursorRect();
    caret.setWidth(Theme::caretWidth);
    painter.fillRect(caret, Theme::accent1());
}

void ComposerField::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != caretBlink_.timerId()) {
        QPlainTextEdit::timerEvent(event);
        return;
    }
    caretOn_ = !caretOn_;
    updateCaret();
}

void ComposerField::restartCaret()
{
    caretOn_ = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flash > 0)
        caretBlink_.start(flash / 2, this);
    else
        caretBlink_.stop();
    updateCaret();
}

void ComposerField::updateCaret()
{
    // The whole viewport: the caret may have moved since it was last drawn.
    viewport()->update();
}
