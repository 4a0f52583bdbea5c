/*
 * A two-page form kept in step with a view model. Edits, pastes and button clicks go to the model;
 * its changed signal runs sync(), which writes the model's state back into the widgets. As that
 * writing changes the inputs in turn, syncing_ makes edited() ignore it, which breaks the loop.
 * The builders leave most texts empty: restyle() fills them and ends with sync(), so it also
 * serves as the last step of construction. An event filter on the inputs handles focus, the paste
 * shortcut and capitals in the code.
 */
#include "ui/pairing/PairingView.h"

#include "api/PairingLink.h"
#include "markdown/Graphemes.h"
#include "model/Loc.h"
#include "ui/kit/controls/IconButton.h"
#include "ui/kit/controls/ThemedMenu.h"
#include "ui/kit/controls/InputShell.h"
#include "ui/kit/controls/PillButton.h"
#include "ui/kit/theme/Theme.h"
#include "ui/pairing/CandidateCard.h"
#include "ui/kit/controls/ThemedLabel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int sidePadding = 32;
constexpr int topPadding = 52;
constexpr int bottomPadding = 28;
constexpr int frameHeight = 36; // intro, confirmation body and error line
constexpr int inputHeight = 42;
constexpr int buttonHeight = 36;

// Theme::panel() is read at the time of the call, so restyle() has to build the styles anew after
// a change of appearance.
PillButton::Style buttonStyle(bool primary, int width)
{
    return PillButton::Style{primary, Theme::panel(), width, buttonHeight};
}

QHBoxLayout *buttonRow(PillButton *first, PillButton *second)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    row->addStretch(1);
    row->addWidget(first);
    row->addWidget(second);
    return row;
}

void setTextColors(QLineEdit *edit)
{
    // Starts from the edit's own palette, so the roles not named here keep their colours; the
    // transparent base lets the surrounding shell show through.
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, Theme::ink().color());
    palette.setColor(QPalette::PlaceholderText, Theme::faint().color());
    edit->setPalette(palette);
}

} // namespace

PairingView::PairingView(std::shared_ptr<PairingViewModel> vm, QWidget *parent)
    : QWidget(parent)
    , vm_(std::move(vm))
{
    setFixedSize(contentWidth, contentHeight);
    steps_ = new QStackedLayout(this);
    steps_->setContentsMargins(0, 0, 0, 0);
    // The order matters: sync() picks the pages by index, 0 for step 1 and 1 for the confirmation.
    steps_->addWidget(buildStep1());
    steps_->addWidget(buildStep2());
    QObject::connect(vm_.get(), &PairingViewModel::changed, this, &PairingView::sync);
    restyle();
}

PairingView::~PairingView() = default;

QWidget *PairingView::buildInput(Input &input, PairingField field, bool withPaste)
{
    input.field = field;
    // Widgets made here without a parent get one when their layout is installed on a parented
    // widget or they are added to it; the box itself is taken over by the caller's layout.
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    input.title = new ThemedLabel(QString(), Theme::smallBold(), &Theme::muted);
    input.title->setFixedHeight(18);
    input.title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(input.title);

    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(14, 0, withPaste ? 8 : 14, 0);
    row->setSpacing(8);
    input.edit = new QLineEdit;
    input.edit->setFrame(false);
    input.edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    input.edit->installEventFilter(this);
    ThemedMenu::styleContextMenus(input.edit);
    row->addWidget(input.edit, 1);
    if (withPaste) {
        input.paste = new IconButton(u"doc.on.clipboard"_s, QString(), IconButton::Style{28, false, Theme::softFill()});
        // The field is captured by value, since the parameter is gone by the time the button is
        // clicked.
        QObject::connect(input.paste, &IconButton::clicked, this, [this, field] { pasteInto(field); });
        row->addWidget(input.paste, 0, Qt::AlignVCenter);
    }
    input.shell = new InputShell(content, 12);
    input.shell->setFixedHeight(inputHeight);
    column->addWidget(input.shell);

    QObject::connect(input.edit, &QLineEdit::textChanged, this,
                     [this, field](const QString &text) { edited(field, text); });
    QObject::connect(input.edit, &QLineEdit::returnPressed, this, [this] { vm_->startNext(); });
    return box;
}

QWidget *PairingView::buildStep1()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(sidePadding, 0, sidePadding, 0);
    column->setSpacing(0);

    column->addSpacing(topPadding);
    title1_ = new ThemedLabel(QString(), Theme::hero(), &Theme::ink);
    column->addWidget(title1_);
    column->addSpacing(6);
    intro_ = new ThemedLabel(QString(), Theme::small(), &Theme::muted, true);
    intro_->setFixedHeight(frameHeight);
    column->addWidget(intro_);
    column->addSpacing(16);

    column->addWidget(buildInput(address_, PairingField::address, true));
    column->addSpacing(12);
    column->addWidget(buildInput(code_, PairingField::code, true));
    column->addSpacing(12);
    column->addWidget(buildInput(label_, PairingField::label, false));
    column->addSpacing(12);
    // A fixed pattern and no translated text, so restyle() need not set it again.
    code_.edit->setPlaceholderText(u"XXXX-XXXX"_s);
    code_.edit->setFont(Theme::medium());
    address_.edit->setFont(Theme::regular());
    label_.edit->setFont(Theme::regular());

    // Keeps its height when empty, so nothing moves when an error shows.
    error_ = new ThemedLabel(QString(), Theme::small(), [] { return Theme::rgbAccent1; }, true);
    error_->setFixedHeight(frameHeight);
    column->addWidget(error_);
    column->addStretch(1);

    cancel_ = new PillButton(QString(), QString(), buttonStyle(false, 100));
    next_ = new PillButton(QString(), QString(), buttonStyle(true, 120));
    QObject::connect(cancel_, &PillButton::clicked, this, [this] { vm_->cancel(); });
    QObject::connect(next_, &PillButton::clicked, this, [this] { vm_->startNext(); });
    column->addLayout(buttonRow(cancel_, next_));
    column->addSpacing(bottomPadding);
    return page;
}

QWidget *PairingView::buildStep2()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(sidePadding, 0, sidePadding, 0);
    column->setSpacing(0);

    column->addSpacing(topPadding);
    title2_ = new ThemedLabel(QString(), Theme::hero(), &Theme::ink);
    column->addWidget(title2_);
    column->addSpacing(6);
    body_ = new ThemedLabel(QString(), Theme::small(), &Theme::muted, true);
    body_->setFixedHeight(frameHeight);
    column->addWidget(body_);
    column->addSpacing(14);
    card_ = new CandidateCard;
    column->addWidget(card_);
    column->addStretch(1);

    back_ = new PillButton(QString(), QString(), buttonStyle(false, 100));
    connect_ = new PillButton(QString(), QString(), buttonStyle(true, 130));
    QObject::connect(back_, &PillButton::clicked, this, [this] { vm_->back(); });
    QObject::connect(connect_, &PillButton::clicked, this, [this] { vm_->startConnect(); });
    column->addLayout(buttonRow(back_, connect_));
    column->addSpacing(bottomPadding);
    return page;
}

void PairingView::styleInput(Input &input)
{
    input.title->restyle();
    setTextColors(input.edit);
    // The label input is built without a paste button, so the pointer may be null.
    if (input.paste) {
        input.paste->setToolTip(Loc::t(u"pair.paste"_s).toHtmlEscaped());
        input.paste->setStyle(IconButton::Style{28, false, Theme::softFill()});
    }
    input.shell->update();
}

void PairingView::restyle()
{
    title1_->setText(Loc::t(u"pair.title"_s));
    intro_->setText(Loc::t(u"pair.intro"_s));
    address_.title->setText(Loc::t(u"pair.address"_s));
    code_.title->setText(Loc::t(u"pair.code"_s));
    label_.title->setText(Loc::t(u"pair.label"_s));
    address_.edit->setPlaceholderText(Loc::t(u"pair.address_placeholder"_s));
    title2_->setText(Loc::t(u"pair.confirm_title"_s));
    body_->setText(Loc::t(u"pair.confirm_body"_s));
    for (ThemedLabel *label : {title1_, intro_, error_, title2_, body_})
        label->restyle();
    for (Input *input : {&address_, &code_, &label_})
        styleInput(*input);
    cancel_->setStyle(buttonStyle(false, 100));
    next_->setStyle(buttonStyle(true, 120));
    back_->setStyle(buttonStyle(false, 100));
    connect_->setStyle(buttonStyle(true, 130));
    card_->restyle();
    // The button titles depend on language and busy state together, so they are set in sync() and
    // not above.
    sync();
    update();
}

void PairingView::sync()
{
    const PairingViewModel &vm = *vm_;
    steps_->setCurrentIndex(vm.step() == 1 ? 0 : 1);
    syncText(address_.edit, vm.address());
    syncText(code_.edit, vm.code());
    syncText(label_.edit, vm.label());
    error_->setText(vm.error());
    cancel_->setTitle(Loc::t(u"common.cancel"_s));
    next_->setTitle(Loc::t(vm.isBusy() ? u"pair.checking"_s : u"pair.next"_s));
    next_->setEnabled(!vm.isBusy());
    back_->setTitle(Loc::t(u"pair.back"_s));
    back_->setEnabled(!vm.isBusy());
    connect_->setTitle(Loc::t(vm.isBusy() ? u"pair.connecting"_s : u"pair.connect"_s));
    connect_->setEnabled(!vm.isBusy());
    card_->setCandidate(vm.candidate());
}

// Replaces the input's text as one undoable edit. A correction of what is
// there (upper case, the 40-character cut) keeps the caret where it was;
// new content (a pasted link, say) leaves it at the end.
void PairingView::syncText(QLineEdit *edit, const QString &text)
{
    const QString old = edit->text();
    // Leaves caret, selection and undo history alone when the text already matches, as it does
    // when a plain keystroke comes back from the model.
    if (old == text)
        return;
    // Two cases count as a correction: "abcd" becoming "ABCD" differs in case alone, and a text
    // cut at its end is a prefix of the old one. An address replaced by a different one is
    // neither. An empty text is a prefix of anything, so clearing counts too.
    const bool correction = text.compare(old, Qt::CaseInsensitive) == 0 || old.startsWith(text);
    const bool wasSyncing = syncing_;
    // The edits below emit textChanged, which would send the text back to the model through
    // edited(). The earlier value is restored at the end, so a nested call does not lift the guard
    // too soon.
    syncing_ = true;
    const int caret = edit->cursorPosition();
    // Selecting and inserting keeps the undo history, which setText() would clear.
    edit->selectAll();
    edit->insert(text);
    if (correction)
        edit->setCursorPosition(std::min<int>(caret, int(text.size())));
    syncing_ = wasSyncing;
}

void PairingView::edited(PairingField field, const QString &text)
{
    if (syncing_)
        return;
    PairingViewModel &vm = *vm_;
    switch (field) {
    case PairingField::address:
        // The text goes in as it stands before any replacement, here and in the other cases, so
        // that a corrected value is a change from it. With a limit of 40 and 40 characters held,
        // typing one more gives 41, cut to the same 40 as before; set directly, that would be no
        // change, and the input could keep the extra character.
        vm.setAddress(text);
        if (PairingLink::parse(text))
            vm.applyPasted(text, PairingField::address);
        break;
    case PairingField::code:
        vm.setCode(text);
        if (PairingLink::parse(text))
            vm.applyPasted(text, PairingField::code);
        else if (text != text.toUpper())
            vm.setCode(text.toUpper());
        break;
    case PairingField::label:
        vm.setLabel(text);
        // Counted in graphemes, so an emoji made of several code units counts as one and the cut
        // does not split it.
        if (Graphemes::count(text) > PairingViewModel::labelLimit)
            vm.setLabel(Graphemes::first(text, PairingViewModel::labelLimit));
        break;
    }
}

void PairingView::pasteInto(PairingField field)
{
    const QString text = QGuiApplication::clipboard()->text();
    // An empty clipboard, or one without text, leaves the inputs as they are.
    if (!text.isEmpty())
        vm_->applyPasted(text, field);
}

bool PairingView::eventFilter(QObject *watched, QEvent *event)
{
    Input *input = nullptr;
    for (Input *candidate : {&address_, &code_, &label_}) {
        if (watched == candidate->edit)
            input = candidate;
    }
    if (!input)
        return QWidget::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // The shell just mirrors the focus; the event still goes on to the line edit through the
        // return at the end.
        input->shell->setFocused(event->type() == QEvent::FocusIn);
        break;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool pasteField = input->field != PairingField::label;
        // Exactly Ctrl: Ctrl+Shift+V and Shift+Insert stay ordinary pastes.
        if (pasteField && vm_->step() == 1 && key->matches(QKeySequence::Paste)
            && key->modifiers() == Qt::ControlModifier) {
            // Returning true stops the key here, so the line edit does not paste the same text a
            // second time.
            pasteInto(input->field);
            return true;
        }
        // Typed code letters go in as capitals at the caret: one undoable
        // insertion, the caret where typing leaves it.
        const QString typed = key->text();
        // Backspace and other control characters fail isPrint(), and shortcuts are left out by
        // their modifiers. Typing "a" inserts "A" here, while "7", "-" and "A" equal their upper
        // case and take the ordinary path.
        if (input->field == PairingField::code && !typed.isEmpty() && typed.front().isPrint()
            && !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) && typed.toUpper() != typed) {
            input->edit->insert(typed.toUpper());
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void PairingView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The focus is set on the first showing alone, so a later one leaves it where the user put it.
    if (shown_)
        return;
    shown_ = true;
    // With this as the context object, the delayed call is dropped if the view is destroyed before
    // it is due.
    QTimer::singleShot(focusDelayMs, this, [this] { address_.edit->setFocus(Qt::OtherFocusReason); });
}

void PairingView::keyPressEvent(QKeyEvent *event)
{
    // Escape gets here from a focused child that does not use it; with a modifier held it is
    // passed on as an ordinary key.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        vm_->cancel();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PairingView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::panel().color());
}
