/*
 * Pictures the controls of the kit in their various states, as PNG files and as a live window.
 * Each entry is a recipe: staged() makes a fresh control on its backdrop, then writeAll() grabs it
 * or livePage() puts it into a grid. Theme colours follow the process-wide appearance and are read
 * when a recipe runs, so the appearance has to be set before staging, and a switch means building
 * everything anew. The menu and the dialog have functions of their own and appear only in the
 * files.
 */
#include "kitgallery/KitGallery.h"

#include "model/Appearance.h"
#include "model/Loc.h"
#include "ui/kit/controls/AvatarView.h"
#include "ui/kit/controls/BannerView.h"
#include "ui/kit/controls/DarkAlertDialog.h"
#include "ui/kit/controls/Hairline.h"
#include "ui/kit/controls/IconButton.h"
#include "ui/kit/controls/InputShell.h"
#include "ui/kit/controls/PillButton.h"
#include "ui/kit/controls/PillToggle.h"
#include "ui/kit/controls/SegmentedPills.h"
#include "ui/kit/controls/SpinningGlyph.h"
#include "ui/kit/controls/ThemedMenu.h"
#include "ui/kit/theme/BrandImage.h"
#include "ui/kit/theme/StatusIcon.h"
#include "ui/kit/theme/Symbols.h"
#include "ui/kit/theme/Theme.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// Room around each control in its picture, so hover tints and edges show
// against the backdrop.
constexpr int margin = 12;
// Width of the overview sheets, and also the width at which the live window opens.
constexpr int sheetWidth = 1180;
constexpr int sheetGap = 16;
// Height of the line above each picture on a sheet that holds its name.
constexpr int labelHeight = 16;

// A busy spinner frozen a sixth of a turn in, so the rotation shows.
constexpr double frozenSeconds = 0.15;

// Drawn as one row per weight, so a symbol added here appears in both the regular and the bold
// picture.
const QStringList symbolNames = {
    QStringLiteral("arrow.clockwise"), QStringLiteral("gearshape"),
    QStringLiteral("archivebox"), QStringLiteral("person.crop.circle"),
    QStringLiteral("paperplane.fill"), QStringLiteral("doc.on.clipboard"),
    QStringLiteral("plus"), QStringLiteral("text.bubble"),
    QStringLiteral("checkmark"), QStringLiteral("chevron.down"),
    QStringLiteral("folder"), QStringLiteral("xmark"),
    QStringLiteral("exclamationmark.triangle"), QStringLiteral("info.circle"),
};

// A recipe for one picture. Backdrop and control are functions rather than values, so they can run
// once per appearance and pick up the colours of that moment.
struct Entry {
    // Becomes the file name without its ending and the label on the sheet, so it has to be unique,
    // or a later picture would overwrite an earlier one.
    QString name;
    std::function<RGB()> backdrop;
    // Returns a new control without a parent; staged() places it in a holder, which owns it from
    // then on.
    std::function<QWidget *()> make;
    bool focused = false; // pictured with the keyboard focus (Tab) on the control
};

// Sends the enter event by hand, so the hover look needs neither a real pointer nor a visible
// window. The same point serves as local, window and global position.
void hover(QWidget *widget, QPointF at = {2, 2})
{
    QEnterEvent enter(at, at, at);
    QCoreApplication::sendEvent(widget, &enter);
}

// For controls whose hover look depends on where the pointer is, such as a single segment; an
// enter event alone does not say which one. No button is held, so this is pointing and not
// dragging.
void pointAt(QWidget *widget, QPointF at)
{
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

enum class State { rest, hover, pressed, disabled };

QString stateName(State state)
{
    switch (state) {
    case State::rest: return QStringLiteral("rest");
    case State::hover: return QStringLiteral("hover");
    case State::pressed: return QStringLiteral("pressed");
    case State::disabled: return QStringLiteral("disabled");
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new state lacks its name.
    return {};
}

// Returns the button it was given, so a recipe can create, adjust and return it in a single
// expression. It works for any type with setDown() and setEnabled().
template <typename Button> Button *inState(Button *button, State state)
{
    switch (state) {
    case State::rest: break;
    case State::hover: hover(button); break;
    // A real press happens under the pointer, so the hover look is put on first.
    case State::pressed: hover(button); button->setDown(true); break;
    // The button is hovered while still enabled and disabled afterwards, so the picture shows
    // whether a hover tint remains on a disabled button.
    case State::disabled: hover(button); button->setEnabled(false); break;
    }
    return button;
}

// The recipes run after this function has returned, so they capture by value; a reference to a
// local would dangle. The order of the list is the order on the sheets and on the live page.
QList<Entry> entries()
{
    QList<Entry> out;
    // Each of these serves twice: as the backdrop and, called inside a recipe, as the surface
    // colour handed to the control. Using the same one for both keeps the control matched to what
    // lies behind it.
    const auto canvas = [] { return Theme::canvas(); };
    const auto panel = [] { return Theme::panel(); };
    const auto soft = [] { return Theme::softFill(); };
    const State states[] = {State::rest, State::hover, State::pressed, State::disabled};

    for (const State state : states) {
        out.push_back({"pill-primary-" + stateName(state), soft, [=] {
                           // The style lists the primary flag, the surface behind the button, an
                           // optional fixed width and the height. Empty braces for the width leave
                           // it to the title.
                           return inState(new PillButton(QStringLiteral("Take over"), {},
                                                         {true, soft(), {}, 36}),
                                          state);
                       }});
    }
    // Focus is not a state set on the button: the trailing true makes writeAll() give it the focus
    // as Tab would.
    out.push_back({"pill-primary-focus", soft, [=] {
                       return new PillButton(QStringLiteral("Take over"), {}, {true, soft(), {}, 36});
                   }, true});
    for (const State state : states) {
        out.push_back({"pill-plain-" + stateName(state), canvas, [=] {
                           return inState(new PillButton(QStringLiteral("Release"), {},
                                                         {false, canvas(), {}, 36}),
                                          state);
                       }});
    }
    out.push_back({"pill-plain-focus", canvas, [=] {
                       return new PillButton(QStringLiteral("Release"), {}, {false, canvas(), {}, 36});
                   }, true});
    out.push_back({"pill-symbol", canvas, [=] {
                       return new PillButton(QStringLiteral("Add shop"), QStringLiteral("plus"),
                                             {false, canvas(), {}, 36});
                   }});
    out.push_back({"pill-symbol-primary", canvas, [=] {
                       return new PillButton(QStringLiteral("Add shop"), QStringLiteral("plus"),
                                             {true, canvas(), {}, 36});
                   }});
    out.push_back({"pill-symbol-folder", canvas, [=] {
                       return new PillButton(QStringLiteral("Open data folder"),
                                             QStringLiteral("folder"), {false, canvas(), {}, 36});
                   }});
    out.push_back({"pill-fixed-width", panel, [=] {
                       return new PillButton(QStringLiteral("Inbox"), {},
                                             {true, panel(), 148, 36});
                   }});
    // Has the same 148 pixels as the entry before but a title that cannot fit, so the picture
    // shows how it is cut.
    out.push_back({"pill-fixed-width-cut", panel, [=] {
                       return new PillButton(QStringLiteral("A title far too long for it"), {},
                                             {false, panel(), 148, 36});
                   }});
    out.push_back({"pill-bubble-open", panel, [=] {
                       return new PillButton(QStringLiteral("Open"), {}, {true, panel(), 150, 32});
                   }});

    // The style lists the size, the accent flag and the surface behind the button. The state is
    // applied last, so hover, press and disabling act on a button that is already toggled or busy.
    const auto icon = [](IconButton::Style style, const QString &symbol, bool toggled, bool busy,
                         State state) {
        auto *button = new IconButton(symbol, symbol, style);
        button->setToggled(toggled);
        button->setBusy(busy);
        // A clock that stands still gives the spinner the same angle on every run, so pictures of
        // a busy button can be compared. It is set on idle buttons too, where it does no harm.
        button->glyph()->setClock([] { return frozenSeconds; });
        return inState(button, state);
    };
    for (const State state : states) {
        out.push_back({"icon-" + stateName(state), panel, [=] {
                           return icon({36, false, panel()}, QStringLiteral("arrow.clockwise"),
                                       false, false, state);
                       }});
    }
    out.push_back({"icon-toggled", canvas, [=] {
                       return icon({36, false, canvas()}, QStringLiteral("person.crop.circle"),
                                   true, false, State::rest);
                   }});
    out.push_back({"icon-busy", panel, [=] {
                       return icon({36, false, panel()}, QStringLiteral("arrow.clockwise"), false,
                                   true, State::rest);
                   }});
    out.push_back({"icon-busy-hover", panel, [=] {
                       return icon({36, false, panel()}, QStringLiteral("arrow.clockwise"), false,
                                   true, State::hover);
                   }});
    out.push_back({"icon-busy-disabled", panel, [=] {
                       return icon({36, false, panel()}, QStringLiteral("arrow.clockwise"), false,
                                   true, State::disabled);
                   }});
    for (const State state : states) {
        out.push_back({"icon-accent-" + stateName(state), canvas, [=] {
                           return icon({40, true, canvas()}, QStringLiteral("paperplane.fill"),
                                       false, false, state);
                       }});
    }
    out.push_back({"icon-focus", panel, [=] {
                       return icon({36, false, panel()}, QStringLiteral("arrow.clockwise"), false, false,
                                   State::rest);
                   }, true});
    out.push_back({"icon-accent-focus", canvas, [=] {
                       return icon({40, true, canvas()}, QStringLiteral("paperplane.fill"), false, false,
                                   State::rest);
                   }, true});
    // The pairing window's paste button: at rest it is the field's own fill.
    out.push_back({"icon-paste-focus", soft, [=] {
                       return icon({28, false, soft()}, QStringLiteral("doc.on.clipboard"), false, false,
                                   State::rest);
                   }, true});
    out.push_back({"icon-close-28", panel, [=] {
                       return icon({28, false, panel()}, QStringLiteral("xmark"), false, false,
                                   State::rest);
                   }});
    out.push_back({"symbols", panel, [] {
                       auto *row = new QWidget;
                       auto *layout = new QHBoxLayout(row);
                       layout->setContentsMargins(0, 0, 0, 0);
                       layout->setSpacing(6);
                       for (const QString &name : symbolNames) {
                           auto *glyph = new SpinningGlyph(name, 16, QFont::Normal,
                                                           Theme::ink().color());
                           // Without a fixed size the row's layout could stretch the glyphs; this
                           // keeps each one at the size it asks for.
                           glyph->setFixedSize(glyph->sizeHint());
                           layout->addWidget(glyph);
                       }
                       return row;
                   }});
    // The same row in bold and in the accent colour, to compare the weights symbol by symbol.
    out.push_back({"symbols-bold", panel, [] {
                       auto *row = new QWidget;
                       auto *layout = new QHBoxLayout(row);
                       layout->setContentsMargins(0, 0, 0, 0);
                       layout->setSpacing(6);
                       for (const QString &name : symbolNames) {
                           auto *glyph =
                               new SpinningGlyph(name, 16, QFont::Bold, Theme::accent1());
                           glyph->setFixedSize(glyph->sizeHint());
                           layout->addWidget(glyph);
                       }
                       return row;
                   }});
    out.push_back({"spinning-glyph", panel, [] {
                       auto *glyph = new SpinningGlyph(QStringLiteral("arrow.clockwise"), 20,
                                                       QFont::Normal, Theme::muted().color());
                       // The clock is replaced before the spinning starts, so no angle is ever
                       // taken from the running time.
                       glyph->setClock([] { return frozenSeconds; });
                       glyph->setSpinning(true);
                       glyph->setFixedSize(glyph->sizeHint());
                       return glyph;
                   }});

    // Hovering comes after the switch is set, so the tint is that of the final position.
    const auto toggle = [](bool on, bool hovered) {
        auto *control = new PillToggle;
        control->setOn(on);
        if (hovered)
            hover(control);
        return control;
    };
    out.push_back({"toggle-off", canvas, [=] { return toggle(false, false); }});
    out.push_back({"toggle-off-hover", canvas, [=] { return toggle(false, true); }});
    out.push_back({"toggle-on", canvas, [=] { return toggle(true, false); }});
    out.push_back({"toggle-on-hover", canvas, [=] { return toggle(true, true); }});
    out.push_back({"toggle-off-focus", canvas, [=] { return toggle(false, false); }, true});
    out.push_back({"toggle-on-focus", canvas, [=] { return toggle(true, false); }, true});

    const QStringList options = {QStringLiteral("System"), QStringLiteral("Day"),
                                 QStringLiteral("Night")};
    out.push_back({"segments", canvas, [=] { return new SegmentedPills(options, 0); }});
    out.push_back({"segments-hover", canvas, [=] {
                       auto *pills = new SegmentedPills(options, 0);
                       // Points at the third segment while the first is selected, so the hover
                       // tint and the selection are seen apart.
                       pointAt(pills, pills->pillRect(2).center());
                       return pills;
                   }});
    // An index of -1 selects nothing, so the picture shows the control with no segment marked.
    out.push_back({"segments-none", canvas, [=] { return new SegmentedPills(options, -1); }});
    out.push_back({"segments-focus", canvas, [=] { return new SegmentedPills(options, 1); }, true});

    // A line edit stripped of its own frame and fill, so that the shell around it provides both.
    const auto shell = [](bool focused) {
        auto *edit = new QLineEdit(QStringLiteral("shop.example.com"));
        edit->setFrame(false);
        edit->setFont(Theme::regular());
        edit->setTextMargins(14, 0, 14, 0);
        QPalette palette = edit->palette();
        // With an opaque base the edit would paint a rectangle over the fill of the shell.
        palette.setColor(QPalette::Base, Qt::transparent);
        palette.setColor(QPalette::Text, Theme::ink().color());
        edit->setPalette(palette);
        auto *frame = new InputShell(edit, 12);
        // Sets the focused look directly, so these entries need no active window and no focus
        // flag.
        frame->setFocused(focused);
        frame->setFixedSize(280, 42);
        return frame;
    };
    out.push_back({"shell", panel, [=] { return shell(false); }});
    out.push_back({"shell-focused", panel, [=] { return shell(true); }});

    const auto banner = [](const QString &text, bool error) {
        auto *view = new BannerView(text, error);
        // Only the width is fixed. The height is left to the banner, so a long text can wrap onto
        // more lines.
        view->setFixedWidth(420);
        return view;
    };
    out.push_back({"banner-error", canvas, [=] {
                       return banner(QStringLiteral("The shop did not answer."), true);
                   }});
    out.push_back({"banner-info", canvas, [=] {
                       return banner(QStringLiteral("Conversation handed back."), false);
                   }});
    out.push_back({"banner-focus", canvas, [=] {
                       return banner(QStringLiteral("Conversation handed back."), false);
                   }, true});
    // Long enough to need more than one line at 420 pixels. The tags in the text let the picture
    // show how the banner treats markup.
    out.push_back({"banner-long", canvas, [=] {
                       return banner(QStringLiteral("<b>Anna</b> from Sklep Zielony took this "
                                                    "conversation a moment ago, so your reply "
                                                    "was not sent"),
                                     true);
                   }});

    // The entries cover a full name, an address, a single lower-case word, two words at a small
    // size, and no name at all.
    const auto avatar = [](std::optional<QString> name, int size) {
        return new AvatarView(std::move(name), size);
    };
    out.push_back({"avatar-name", panel, [=] { return avatar(QStringLiteral("Anna Kowalska"), 32); }});
    out.push_back({"avatar-email", panel, [=] {
                       return avatar(QStringLiteral("jan.nowak@example.com"), 40);
                   }});
    out.push_back({"avatar-one-word", panel, [=] { return avatar(QStringLiteral("beta"), 32); }});
    out.push_back({"avatar-none", panel, [=] { return avatar(std::nullopt, 32); }});
    out.push_back({"avatar-small", panel, [=] { return avatar(QStringLiteral("blue whale"), 24); }});

    const struct {
        const char *name;
        Hairline::Edges edges;
    } lines[] = {
        {"hairline-top", Hairline::Top},
        {"hairline-bottom", Hairline::Bottom},
        {"hairline-leading", Hairline::Leading},
        {"hairline-trailing", Hairline::Trailing},
        {"hairline-top-bottom", Hairline::Top | Hairline::Bottom},
    };
    for (const auto &line : lines) {
        // Copied out of the table because the recipe runs later, when the local table is gone.
        const Hairline::Edges edges = line.edges;
        out.push_back({QString::fromLatin1(line.name), canvas, [=] {
                           // A filled panel on the canvas backdrop, so the outline of the view
                           // shows and it is clear which edges carry a line.
                           auto *view = new QWidget;
                           view->setAutoFillBackground(true);
                           QPalette palette = view->palette();
                           palette.setColor(QPalette::Window, Theme::panel().color());
                           view->setPalette(palette);
                           view->setFixedSize(120, 40);
                           hairline(view, edges, Theme::strong().color());
                           return view;
                       }});
    }

    for (const bool badge : {false, true}) {
        // One picture per tray size, each without and with the badge, since small icons cannot be
        // judged from a scaled large one.
        for (const int size : StatusIcon::traySizes) {
            const QString name = QStringLiteral("status-%1%2").arg(size).arg(
                badge ? QStringLiteral("-badge") : QString());
            out.push_back({name, panel, [=] {
                               auto *label = new QLabel;
                               label->setPixmap(StatusIcon::make(badge, size).pixmap(size, size));
                               label->setFixedSize(size, size);
                               return label;
                           }});
        }
    }
    // What the icon is where the brand image is missing: the drawn square.
    for (const auto &[size, badge] : {std::pair{20, true}, std::pair{64, false}}) {
        const QString name = QStringLiteral("status-fallback-%1%2").arg(size).arg(
            badge ? QStringLiteral("-badge") : QString());
        out.push_back({name, panel, [size, badge] {
                           // The image path is shared by the whole process. It is swapped only
                           // while the icon is drawn into the pixmap and restored before
                           // returning, so all later pictures use the shipped image again. With
                           // size 20 and a badge the entry is called status-fallback-20-badge.
                           const QString shipped = BrandImage::path();
                           BrandImage::setPath(QString());
                           auto *label = new QLabel;
                           label->setPixmap(StatusIcon::make(badge, size).pixmap(size, size));
                           label->setFixedSize(size, size);
                           BrandImage::setPath(shipped);
                           return label;
                       }});
    }
    return out;
}

// The control on its backdrop, `margin` pixels all round.
std::unique_ptr<QWidget> staged(const Entry &entry, QWidget **control)
{
    // The holder owns the control, so the pointer handed out through `control` is valid only as
    // long as the returned holder lives.
    auto holder = std::make_unique<QWidget>();
    holder->setAutoFillBackground(true);
    QPalette palette = holder->palette();
    // The backdrop is evaluated here and not when the list was made, so it matches the appearance
    // now in force.
    palette.setColor(QPalette::Window, entry.backdrop().color());
    holder->setPalette(palette);
    QWidget *made = entry.make();
    made->setParent(holder.get());
    // A control that was never shown has not been given its size yet, so it gets its size hint.
    // One with equal minimum and maximum, such as the input shell at 280 by 42, has a fixed size
    // and is left alone.
    if (made->size() != made->sizeHint() && made->minimumSize() != made->maximumSize())
        made->resize(made->sizeHint());
    // Places the children now; a hidden widget would otherwise wait for its first show or grab.
    if (made->layout())
        made->layout()->activate();
    made->move(margin, margin);
    // The margin counts on both sides: a control of 280 by 42 gets a holder of 304 by 66.
    holder->resize(made->width() + 2 * margin, made->height() + 2 * margin);
    *control = made;
    return holder;
}

// Gives the staged control the keyboard focus as Tab would; the holder must
// be a shown, active window for the focus to arrive.
void focusByTab(QWidget *holder, QWidget *control)
{
    holder->show();
    holder->activateWindow();
    // Activation is up to the window system and may take several events. The loop gives up after
    // 100 rounds of at most about 10 ms each, so a platform that never activates the window does
    // not hang the run.
    for (int i = 0; i < 100 && !holder->isActiveWindow(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    control->clearFocus(); // activation may have focused it already, not by Tab
    // The reason matters as much as the focus itself: controls draw their ring for focus by
    // keyboard, not for a click.
    control->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    // Only a warning: the picture is still taken, but without the ring, so this message is the
    // hint to look for.
    if (!control->hasFocus())
        qWarning("kit gallery: %s did not take the focus", control->metaObject()->className());

}

// A menu in the program's look: a checked entry, a separator, a disabled
// entry, as the language and context menus show them.
QImage menuPicture(QRect *control)
{
    // The menu is never popped up, so nothing blocks and no input is grabbed; it is drawn straight
    // into an image.
    QMenu menu;
    ThemedMenu::apply(menu);
    const QIcon mark(QPixmap::fromImage(Symbols::image(QStringLiteral("checkmark"), 32, Theme::ink().color())));
    menu.addAction(mark, QStringLiteral("System (English)"));
    menu.addSeparator();
    menu.addAction(QStringLiteral("Deutsch"));
    menu.addAction(QStringLiteral("Polski"));
    menu.addAction(QStringLiteral("Copy"))->setEnabled(false);
    // A hidden widget has not been polished, so its style would not count in the measuring. This
    // must come before adjustSize().
    menu.ensurePolished();
    menu.adjustSize();
    const QImage picture = menu.grab().toImage();
    *control = QRect(QPoint(), picture.size());
    return picture;
}

// The confirmation dialog, as it asks before a conversation is closed.
QImage alertPicture(QRect *control)
{
    DarkAlertDialog dialog(QStringLiteral("Close this conversation?"),
                           QStringLiteral("The customer can still write; a new message opens it "
                                          "again."),
                           QStringLiteral("Close"), Loc::t(QStringLiteral("common.cancel")));
    // Style first, then layout, then size: each step needs the result of the one before, and a
    // dialog that is never shown goes through none of them by itself.
    dialog.ensurePolished();
    dialog.layout()->activate();
    dialog.adjustSize();
    const QImage picture = dialog.grab().toImage();
    *control = QRect(QPoint(), picture.size());
    return picture;
}

// Works in two passes, because the image needs its height before anything can be drawn: the first
// finds each picture's place and the total height, the second paints.
QImage sheet(const QList<QPair<QString, QImage>> &pictures)
{
    // Flow the pictures into rows, each labelled with its name.
    struct Placed {
        QPoint at;
        int index;
    };
    QList<Placed> placed;
    int x = sheetGap;
    int y = sheetGap;
    int rowHeight = 0;
    for (int i = 0; i < pictures.size(); ++i) {
        const QSize size = pictures.at(i).second.size();
        // A small icon still takes 120 pixels, to leave room for its name above it.
        const int width = std::max(size.width(), 120);
        // A row ends at 1180 - 16 = 1164. Pictures 304 wide start at 16, 336 and 656; the next
        // would run from 976 to 1280 and moves to a new row. The first test keeps a picture wider
        // than the sheet from leaving an empty row before it.
        if (x > sheetGap && x + width > sheetWidth - sheetGap) {
            x = sheetGap;
            y += rowHeight + sheetGap;
            rowHeight = 0;
        }
        placed.push_back({{x, y}, i});
        x += width + sheetGap;
        // The tallest picture plus its name line decides where the next row begins.
        rowHeight = std::max(rowHeight, size.height() + labelHeight);
    }
    // The height of the last row is added here, since y moves on only when a row wraps. An empty
    // list still gives a valid image, 32 pixels high.
    QImage out(sheetWidth, y + rowHeight + sheetGap, QImage::Format_ARGB32_Premultiplied);
    out.fill(Theme::canvas().color());
    QPainter painter(&out);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(Theme::small());
    painter.setPen(Theme::faint().color());
    for (const Placed &p : placed) {
        const auto &[name, image] = pictures.at(p.index);
        // The name is drawn at the top of the place and the picture one label height below,
        // matching the height reserved in the first pass.
        painter.drawText(QRect(p.at.x(), p.at.y(), 400, labelHeight),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, name);
        painter.drawImage(p.at + QPoint(0, labelHeight), image);
    }
    return out;
}

// The live page for the current appearance: every entry with its name.
QWidget *livePage()
{
    // Entries meant to be pictured with focus are shown here without it, because several controls
    // on one page cannot hold the focus at once.
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, Theme::canvas().color());
    palette.setColor(QPalette::WindowText, Theme::faint().color());
    page->setPalette(palette);
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(sheetGap, sheetGap, sheetGap, sheetGap);
    grid->setSpacing(sheetGap);
    const int columns = 4;
    int index = 0;
    for (const Entry &entry : entries()) {
        QWidget *control = nullptr;
        auto holder = staged(entry, &control);
        auto *cell = new QWidget;
        auto *column = new QVBoxLayout(cell);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        auto *label = new QLabel(entry.name);
        label->setTextFormat(Qt::PlainText);
        label->setFont(Theme::small());
        column->addWidget(label);
        // The control was placed by position and not by a layout, so the holder must keep exactly
        // the size staged() gave it.
        holder->setFixedSize(holder->size());
        // The layout makes the cell the parent, which then deletes the holder. Ownership has to be
        // released here, or it would be deleted twice.
        column->addWidget(holder.release(), 0, Qt::AlignLeft);
        column->addStretch();
        // Fills row by row: with four columns, entry 5 lands in the second row, second column.
        grid->addWidget(cell, index / columns, index % columns, Qt::AlignLeft | Qt::AlignTop);
        ++index;
    }
    return page;
}

} // namespace

QList<KitGallery::Shot> KitGallery::writeAll(const QString &dir)
{
    // The appearance belongs to the whole process, so it is remembered here and put back once both
    // rounds are done.
    const bool wasDay = Appearance::isDay();
    QList<Shot> shots;
    for (const bool day : {true, false}) {
        Appearance::setDay(day);
        const QString folder = QDir(dir).filePath(day ? QStringLiteral("day") : QStringLiteral("night"));
        QDir().mkpath(folder);
        // Starts empty for each appearance, so the day sheet and the night sheet each hold only
        // their own pictures.
        QList<QPair<QString, QImage>> pictures;

        // Each picture goes to the sheet, but only one whose file was really written becomes a
        // shot. The returned list therefore names no file that failed to save.
        const auto save = [&](const QString &name, const QImage &picture, QRect control) {
            const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
            pictures.push_back({name, picture});
            if (picture.save(file, "PNG"))
                shots.push_back({name, day, file, control, picture.size()});
        };
        for (const Entry &entry : entries()) {
            QWidget *control = nullptr;
            const auto holder = staged(entry, &control);
            // Focus is given before the grab. Other entries are never shown on screen; grab()
            // renders a hidden widget as well.
            if (entry.focused)
                focusByTab(holder.get(), control);
            // The geometry is relative to the holder, so the recorded rectangle starts at (12, 12)
            // and tells the reader of a shot where the control lies within the margin.
            save(entry.name, holder->grab().toImage(), control->geometry());
        }
        QRect menuRect;
        const QImage menu = menuPicture(&menuRect);
        save(QStringLiteral("menu"), menu, menuRect);
        QRect dialogRect;
        const QImage alert = alertPicture(&dialogRect);
        save(QStringLiteral("alert"), alert, dialogRect);

        // The sheet reads theme colours too, so it is drawn before the next round changes the
        // appearance. It is saved next to the day and night folders and is not among the returned
        // shots.
        sheet(pictures).save(QDir(dir).filePath(day ? QStringLiteral("day.png")
                                                    : QStringLiteral("night.png")),
                             "PNG");
    }
    Appearance::setDay(wasDay);
    return shots;
}

// Returns a window without a parent and not yet shown; the caller shows it and owns it.
QWidget *KitGallery::window()
{
    auto *top = new QWidget;
    top->setWindowTitle(QStringLiteral("Kit gallery"));
    auto *column = new QVBoxLayout(top);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new QWidget;
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(sheetGap, 10, sheetGap, 10);
    // The first segment is day, which the handler below relies on when it tests for index 0.
    auto *switcher = new SegmentedPills({QStringLiteral("Day"), QStringLiteral("Night")},
                                        Appearance::isDay() ? 0 : 1);
    barRow->addWidget(switcher);
    barRow->addStretch();
    column->addWidget(bar);
    auto *scroll = new QScrollArea;
    // Lets the page grow with the window; scroll bars appear only once it is smaller than its
    // contents need.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    column->addWidget(scroll, 1);

    // Captures the two pointers by value, since this function returns long before the last switch.
    // Both widgets are children of the window and live as long as the connection that uses them.
    const auto rebuild = [bar, scroll] {
        // The bar stays in place across a switch, unlike the page, so its colour has to be renewed
        // by hand. The switcher sits in the bar for the same reason: it must not be deleted while
        // its own signal is being handled.
        QPalette palette = bar->palette();
        palette.setColor(QPalette::Window, Theme::panel().color());
        bar->setAutoFillBackground(true);
        bar->setPalette(palette);
        scroll->setWidget(livePage()); // deletes the previous page
        bar->update();
    };
    // With the window as context object the connection ends when the window is destroyed. The
    // appearance is set before the rebuild, because the recipes read the colours while they run.
    QObject::connect(switcher, &SegmentedPills::selectionChanged, top, [rebuild](int index) {
        Appearance::setDay(index == 0);
        rebuild();
    });
    // The first page is built by the same path as later ones, in the appearance that is already
    // set.
    rebuild();
    top->resize(sheetWidth, 820);
    return top;
}
