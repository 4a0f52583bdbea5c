/*
 * Draws a capsule button and, on a click, refills its menu from the model's settings and pops it
 * up just below. The language choice is not cached here: label and check mark are worked out from
 * the model at each paint and each opening, and choosing an entry writes back through the model.
 * SettingsPages supplies the texts and their order, so painting, measuring and menu agree on what
 * an entry is called.
 */
#include "ui/settings/LanguagePicker.h"

#include "model/AppModel.h"
#include "model/Loc.h"
#include "ui/kit/controls/ThemedMenu.h"
#include "ui/kit/theme/Symbols.h"
#include "ui/kit/theme/Theme.h"
#include "ui/settings/SettingsPages.h"

#include <QMenu>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
constexpr int padding = 18;
constexpr int spacing = 8;
constexpr int leastWidth = 170;
constexpr int capsuleHeight = 36;
constexpr double chevronPointSize = 8;
} // namespace

LanguagePicker::LanguagePicker(AppModel *model, QWidget *parent)
    : PaintedButton(parent)
    , model_(model)
{
    setCursor(Qt::ArrowCursor);
    // The width is taken from the label at construction and not recomputed here when the language
    // changes; paintContent elides a label that no longer fits.
    setFixedSize(sizeHint());
    QObject::connect(this, &PaintedButton::clicked, this, &LanguagePicker::openMenu);
}

QString LanguagePicker::labelText() const
{
    // Without a model the language is empty, which reads as the system entry.
    const QString language = model_ ? model_->settings().language : QString();
    return SettingsPages::languageLabel(language, Loc::resolveSystem());
}

QSize LanguagePicker::sizeHint() const
{
    const QFontMetrics metrics(Theme::medium());
    const double content = metrics.horizontalAdvance(labelText()) + spacing + Symbols::boxSize(chevronPointSize);
    // Content 100 wide gives 100 + 2 + 36 = 138, raised to 170; content 150.2 wide gives 151 + 2 +
    // 36 = 189.
    return {std::max(leastWidth, int(std::ceil(content)) + 2 + 2 * padding), capsuleHeight}; // 2: rounding of the advance
}

void LanguagePicker::buildMenu()
{
    if (!menu_)
        menu_ = new QMenu(this);
    ThemedMenu::apply(*menu_); // the appearance may have changed since the last opening
    // Clearing deletes the actions the menu owns and their connections with them, so reopening
    // does not pile up handlers.
    menu_->clear();
    const QString language = model_ ? model_->settings().language : QString();
    const QColor check = Theme::ink().color();
    const QIcon mark(QPixmap::fromImage(Symbols::image(u"checkmark"_s, 32, check)));
    const QList<SettingsPages::LanguageEntry> entries = SettingsPages::languageEntries(language, Loc::resolveSystem());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const SettingsPages::LanguageEntry &entry = entries[i];
        QAction *action = menu_->addAction(entry.checked ? mark : QIcon(), entry.text);
        action->setData(entry.code);
        // The handler outlives this loop and its list of entries, so it captures a copy of the
        // code and a guarded model pointer, not the entry reference.
        const QPointer<AppModel> model = model_;
        const QString code = entry.code;
        QObject::connect(action, &QAction::triggered, menu_, [model, code] {
            if (model)
                model->updateSettings([code](AppSettings &settings) { settings.language = code; });
        });
        if (i == 0)
            menu_->addSeparator();
    }
}

void LanguagePicker::openMenu()
{
    buildMenu();
    menu_->popup(mapToGlobal(QPoint(0, capsuleHeight + 4)));
}

void LanguagePicker::paintContent(QPainter &painter, const ButtonState &)
{
    // Insetting by half a pixel keeps the 1 wide outline inside the widget; at 36 high the bounds
    // are 35 high and the radius 17.5.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = bounds.height() / 2;
    painter.setBrush(SettingsPages::capsuleFill().color());
    painter.setPen(QPen(SettingsPages::capsuleEdge().color(), 1));
    painter.drawRoundedRect(bounds, radius, radius);

    const QFontMetrics metrics(Theme::medium());
    const double chevron = Symbols::boxSize(chevronPointSize);
    const int available = int(width() - 2 * padding - spacing - chevron);
    const QString shown = metrics.elidedText(labelText(), Qt::ElideRight, available);
    const double textWidth = std::min(available, metrics.horizontalAdvance(shown));
    painter.setFont(Theme::medium());
    painter.setPen(Theme::strong().color());
    painter.drawText(QRectF(padding, 0, available, capsuleHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     shown);
    // The chevron follows the text instead of sitting at the right edge: with text 60 wide its box
    // starts at 18 + 60 + 8 = 86.
    Symbols::paint(painter, u"chevron.down"_s, QPointF(padding + textWidth + spacing + chevron / 2, capsuleHeight / 2.0),
                   chevronPointSize, Theme::muted().color(), QFont::Bold);
}
