/*
 * Builds a style sheet from the current theme's colours and sets it on the vertical scroll bar of
 * the given area.
 */
#include "ui/main/ScrollBars.h"

#include "ui/kit/theme/Theme.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace ScrollBars {

namespace {

// The opacity is written with two decimals, so 0.8 becomes "0.80".
QString rgba(const RGB &color, double opacity)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(int(color.r))
        .arg(int(color.g))
        .arg(int(color.b))
        .arg(opacity, 0, 'f', 2);
}

} // namespace

// The colours go into the sheet as fixed text. A later change of appearance does not reach a bar
// already styled until this is called again. The horizontal bar is left as it is.
void style(QAbstractScrollArea *area)
{
    const QString sheet = QStringLiteral(
                              "QScrollBar:vertical { background: transparent; width: 10px; margin: 2px 2px 2px 0; }"
                              "QScrollBar::handle:vertical { background: %1; border-radius: 4px; min-height: 32px; }"
                              "QScrollBar::handle:vertical:hover { background: %2; }"
                              "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                              "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
                              .arg(rgba(Theme::faint(), 0.55), rgba(Theme::muted(), 0.8));
    area->verticalScrollBar()->setStyleSheet(sheet);
}

} // namespace ScrollBars
