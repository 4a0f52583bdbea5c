/*
 * Styles menus through window attributes, font, palette and a style sheet built from the theme's
 * current values. For text inputs, an event filter catches the context menu event, has the input
 * build its standard menu, and sends that through apply() before showing it.
 */
#include "ui/kit/controls/ThemedMenu.h"

#include "ui/kit/theme/ControlTheme.h"
#include "ui/kit/theme/Theme.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

namespace {

// Shared by all menus and read at each apply() and styleSheet() call, so a change does not reach
// menus styled earlier.
bool rounded = true;

// Gives the colour as #rrggbb; HexRgb leaves out any alpha.
QString css(const RGB &rgb)
{
    return rgb.color().name(QColor::HexRgb);
}

// Opens the input's standard menu, styled, as the input itself would.
class ContextMenuHook : public QObject {
public:
    // The input as parent owns the hook and deletes it with itself; eventFilter() also finds the
    // input through parent().
    explicit ContextMenuHook(QWidget *input)
        : QObject(input)
    {
        input->installEventFilter(this);
        // A scroll area's pointer events arrive at its viewport.
        if (auto *plain = qobject_cast<QPlainTextEdit *>(input))
            plain->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ContextMenu)
            return false;
        auto *context = static_cast<QContextMenuEvent *>(event);
        QMenu *menu = nullptr;
        if (auto *line = qobject_cast<QLineEdit *>(parent()))
            menu = line->createStandardContextMenu();
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(parent())) {
            // The menu's position is in viewport coordinates.
            const QPoint pos = watched == plain ? plain->viewport()->mapFrom(plain, context->pos()) : context->pos();
            menu = plain->createStandardContextMenu(pos);
        }
        // An input of neither type has no menu here, so the event goes on to its usual handler.
        if (!menu)
            return false;
        // Must come before popup(), which creates the menu's window; the translucency is decided
        // by then.
        ThemedMenu::apply(*menu);
        // popup() returns at once, so the menu has to delete itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(context->globalPos());
        // Consumes the event, or the input would open its own unstyled menu as well.
        return true;
    }
};

} // namespace

void ThemedMenu::setRoundedCorners(bool on)
{
    rounded = on;
}

bool ThemedMenu::roundedCorners()
{
    return rounded;
}

QString ThemedMenu::styleSheet()
{
    using namespace Theme::Menu;
    const QString radius = rounded ? QString::number(cornerRadius) : QStringLiteral("0");
    const QString itemRadius = rounded ? QString::number(itemCornerRadius) : QStringLiteral("0");
    // The first arg() call fills %1 to %9 in one pass and the second fills the remaining %10 to
    // %13 in ascending order, so itemLeading lands in %10. A new placeholder must keep numbers and
    // arguments in step.
    return QStringLiteral("QMenu { background-color: %1; color: %2; border: 1px solid %3; border-radius: %5px;"
                          " padding: %7px; }"
                          "QMenu::item { background-color: transparent; padding: %8px %9px %8px %10px;"
                          " border-radius: %6px; }"
                          "QMenu::item:selected { background-color: %4; color: %2; }"
                          "QMenu::item:disabled { color: %11; }"
                          "QMenu::separator { height: 1px; background-color: %3; margin: %12px %13px; }")
        .arg(css(Theme::panel()), css(Theme::ink()), css(Theme::hairline()), css(Theme::hoverFill()), radius,
             itemRadius, QString::number(padding), QString::number(itemVertical), QString::number(itemTrailing))
        .arg(QString::number(itemLeading), css(Theme::faint()), QString::number(separatorVertical),
             QString::number(separatorInset));
}

void ThemedMenu::apply(QMenu &menu)
{
    // Skipped once the native window exists, because changing window flags hides a visible widget.
    // The font, palette and style sheet below are still renewed on each call.
    if (rounded && !menu.testAttribute(Qt::WA_WState_Created)) {
        menu.setAttribute(Qt::WA_TranslucentBackground);
        menu.setWindowFlag(Qt::FramelessWindowHint);
        menu.setWindowFlag(Qt::NoDropShadowWindowHint, false);
    }
    menu.setFont(Theme::regular());
    QPalette palette = menu.palette();
    palette.setColor(QPalette::Window, Theme::panel().color());
    palette.setColor(QPalette::Base, Theme::panel().color());
    palette.setColor(QPalette::WindowText, Theme::ink().color());
    palette.setColor(QPalette::Text, Theme::ink().color());
    palette.setColor(QPalette::ButtonText, Theme::ink().color());
    palette.setColor(QPalette::Highlight, Theme::hoverFill().color());
    palette.setColor(QPalette::HighlightedText, Theme::ink().color());
    // The calls above without a group set the colour for all groups, disabled included, so the
    // faint colours must come after them.
    palette.setColor(QPalette::Disabled, QPalette::Text, Theme::faint().color());
    palette.setColor(QPalette::Disabled, QPalette::WindowText, Theme::faint().color());
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, Theme::faint().color());
    menu.setPalette(palette);
    menu.setStyleSheet(styleSheet());
}

void ThemedMenu::styleContextMenus(QWidget *input)
{
    // The hook is not leaked: its constructor makes it a child of the input. A null input is
    // ignored.
    if (input)
        new ContextMenuHook(input);
}
