#pragma once

#include <QString>

class QMenu;
class QWidget;

// The program's look for the menus Qt draws (the tray menu, the language
// menu, the context menus): the regular font role, the panel surface with
// ink text, the hover fill under the pointer, faint disabled items and
// separators in the hairline colour, by day or by night as the appearance is
// when apply() runs. A menu that lives on (the tray's) must be given apply()
// again after a change of appearance; menus built at each opening read it
// then.
namespace ThemedMenu {

// Styles `menu` with the current appearance; call it again to follow a
// change. Rounded corners need a translucent popup, which must be decided
// before the menu's window exists: menus already shown keep their corners.
void apply(QMenu &menu);

// Whether menus get rounded corners: true unless the application says its
// screen cannot show translucent windows (an X server without a compositor,
// where the corners would turn black).
void setRoundedCorners(bool rounded);
bool roundedCorners();

// The style sheet apply() gives a menu, for the current appearance.
QString styleSheet();

// Makes `input` (a QLineEdit or a QPlainTextEdit) open its standard context
// menu in this look. The hook is a child of the input.
void styleContextMenus(QWidget *input);

} // namespace ThemedMenu
